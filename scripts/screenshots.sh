#!/usr/bin/env bash
# Makes the pictures of the converter window in docs/ as a user sees it on a 1280x900 screen:
# the window where it opens, and the open dialog after a click. Runs the window as a user who
# may not write to the program's folder (an installed program), so that the dialog shows
# where it starts for such a user. Needs root (it creates that user) and the default build.
# Usage: scripts/screenshots.sh [USER]   (default: zolt-shot, created when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
user="${1:-zolt-shot}"
for package in xvfb xauth xdotool x11-apps imagemagick; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package"
done
id "$user" >/dev/null 2>&1 || useradd -m "$user"
program="$PWD/build/bin/zolt-umsetzer"
shots=$(mktemp -d)
chmod 777 "$shots"
cat >"$shots/run.sh" <<SCRIPT
#!/bin/bash
"$program" &
sleep 4
xwd -root -silent | /usr/bin/convert xwd:- "$shots/window.png"
window=\$(xdotool search --onlyvisible --name Zolt-Umsetzer | head -1)
xdotool key --window "\$window" space
sleep 3
xwd -root -silent | /usr/bin/convert xwd:- "$shots/dialog.png"
kill %1
SCRIPT
chmod +x "$shots/run.sh"
su "$user" -c "xvfb-run -a -s '-screen 0 1280x900x24' '$shots/run.sh'" 2>/dev/null
/usr/bin/convert "$shots/window.png" -resize 50% docs/window-centred.png
/usr/bin/convert "$shots/dialog.png" -resize 60% docs/dialog-home.png
rm -rf "$shots"
echo "docs/window-centred.png, docs/dialog-home.png"
