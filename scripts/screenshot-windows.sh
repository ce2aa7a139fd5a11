#!/usr/bin/env bash
# Makes docs/panel-windows.png: zolt-panel.exe show examples/route.json as wine shows it on a
# 1024x768 screen, after two left clicks entered the route 10A.12B. The window is found on the
# screen, clicked with xdotool and pictured with xwd. Wine keeps the pixels of its popup menus
# off an X screen without a window manager, so the picture shows none. Needs the windows build
# (build-windows/); installs the X tools it uses when they are missing (as root).
# Usage: scripts/screenshot-windows.sh
set -euo pipefail
cd "$(dirname "$0")/.."
program="$PWD/build-windows/bin/zolt-panel.exe"
[ -f "$program" ] || { echo "build the windows preset first: $program is missing" >&2; exit 1; }
for package in xvfb xauth xdotool x11-apps imagemagick; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A prefix of its own with wine's fonts (Debian's fonts-wine, unpacked into it only): the
# title bar's buttons need Marlett, and Tahoma is the dialog font wine stands in for.
(cd "$work" && apt-get download -qq fonts-wine 2>/dev/null && dpkg -x fonts-wine_*.deb fonts)
export WINEPREFIX="$work/wine" WINEDEBUG=-all
wineboot -i >/dev/null 2>&1
cp "$work"/fonts/usr/share/wine/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"

cat >"$work/run.sh" <<SCRIPT
#!/bin/bash
set -euo pipefail
shot() { xwd -root -silent | /usr/bin/convert xwd:- "\$1"; }
wine explorer /desktop=zolt,1024x768 "$program" show "$PWD/examples/route.json" &
sleep 10
# The panel is the first black area across more than 500 pixels: its top left corner.
shot "$work/start.png"
read -r x y < <(/usr/bin/convert "$work/start.png" -strip ppm:- | python3 -c '
import re, sys
data = sys.stdin.buffer.read()
header = re.match(rb"P6\s+(\d+)\s+(\d+)\s+\d+\s", data)
width, height = int(header[1]), int(header[2])
pixels = data[header.end():]
for y in range(height):
    run = 0
    for x in range(width):
        at = 3 * (y * width + x)
        run = run + 1 if pixels[at:at + 3] == b"\0\0\0" else 0
        if run > 500:
            print(x - run + 1, y)
            sys.exit(0)
sys.exit("no panel on the screen")')
# 10A (at 20,6 on the panel), then 12B (at 150,6): the start and the destination of a route.
sleep 3
xdotool mousemove \$((x + 30)) \$((y + 20)) sleep 1 click 1
sleep 2
xdotool mousemove \$((x + 160)) \$((y + 20)) sleep 1 click 1
sleep 3
shot "$work/screen.png"
wineserver -k
# Both signals show a selection frame now; a panel as it was means the clicks went astray.
changed=\$(/usr/bin/compare -metric AE -crop 560x110+\$x+\$y "$work/start.png" "$work/screen.png" \
    null: 2>&1 || true)
if [ "\$changed" = 0 ]; then
    echo "the clicks did not reach the window; run the script again" >&2
    exit 1
fi
SCRIPT
chmod +x "$work/run.sh"
xvfb-run -a -s '-screen 0 1024x768x24' "$work/run.sh"
# The window without the empty desktop around it.
/usr/bin/convert "$work/screen.png" -bordercolor "#256f95" -border 1 -fuzz 2% -trim +repage \
    -bordercolor "#256f95" -border 8 docs/panel-windows.png
echo docs/panel-windows.png
