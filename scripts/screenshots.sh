#!/usr/bin/env bash
# Makes the pictures in docs/ as a user sees the programs.
# The converter window on a 1280x900 screen: the window where it opens, and the open dialog
# after a click. Runs the window as a user who may not write to the program's folder (an
# installed program), so that the dialog shows where it starts for such a user.
# zolt-panel show on a 1280x800 screen: the example panel in its window fitted to the screen
# with a menu open, and the line of signals zoomed to 3x with a route begun.
# zolt-panel edit on a 1280x800 screen: a copy of the line of signals with a taller panel and
# elements placed from the palette (one on a signal, one partly off the panel), the property
# sheet of a signal, and "Prüfen" with its first finding picked.
# Needs root (it creates that user) and the default build.
# Usage: scripts/screenshots.sh [USER] [converter|panel|editor|all]
#   (default: zolt-shot, created when missing; all pictures)
set -euo pipefail
cd "$(dirname "$0")/.."
user="${1:-zolt-shot}"
pictures="${2:-all}"
case "$pictures" in
converter | panel | editor | all) ;;
*)
    echo "screenshots.sh: unknown set of pictures \"$pictures\" (converter, panel, editor or all)" >&2
    exit 2
    ;;
esac
for package in xvfb xauth xdotool x11-apps imagemagick; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$package"
done
id "$user" >/dev/null 2>&1 || useradd -m "$user"
shots=$(mktemp -d)
chmod 777 "$shots"
trap 'rm -rf "$shots"' EXIT

if [ "$pictures" = converter ] || [ "$pictures" = all ]; then
    program="$PWD/build/bin/zolt-umsetzer"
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
    echo "docs/window-centred.png, docs/dialog-home.png"
fi

if [ "$pictures" = panel ] || [ "$pictures" = all ]; then
    panel="$PWD/build/bin/zolt-panel"
    # Points are the window's: its layout's margin and the scroll area's frame, then the
    # panel's pixels. On Xvfb the screen's picture misses popup menus, so each one visible is
    # taken on its own and laid over it where it lies.
    cat >"$shots/panel.sh" <<SCRIPT
#!/bin/bash
set -e
shoot() { # window picture: the screen with its menus, cut to the window
    xwd -root -silent | /usr/bin/convert xwd:- "$shots/screen.png"
    for shown in \$(xdotool search --onlyvisible --name ""); do
        [ "\$shown" = "\$1" ] && continue
        eval "\$(xdotool getwindowgeometry --shell "\$shown")"
        [ "\$WIDTH" -lt 1280 ] || continue
        xwd -silent -id "\$shown" | /usr/bin/convert "$shots/screen.png" xwd:- \\
            -geometry "+\${X}+\${Y}" -composite "$shots/screen.png"
    done
    eval "\$(xdotool getwindowgeometry --shell "\$1")"
    /usr/bin/convert "$shots/screen.png" -crop "\${WIDTH}x\${HEIGHT}+\${X}+\${Y}" +repage "\$2"
}
"$panel" show "$PWD/examples/panel.json" &
sleep 4
window=\$(xdotool search --onlyvisible --name "panel.json" | head -1)
xdotool mousemove --window "\$window" 60 36 mousedown 3
sleep 1
shoot "\$window" "$shots/show.png"
xdotool mouseup 3
kill %1
wait

"$panel" show "$PWD/examples/route.json" &
sleep 4
window=\$(xdotool search --onlyvisible --name "route.json" | head -1)
xdotool mousemove --window "\$window" 52 32 click 1
sleep 1
xdotool keydown ctrl click 4 click 4 keyup ctrl
xdotool windowsize "\$window" 1100 600 windowmove "\$window" 90 100
sleep 1
shoot "\$window" "$shots/zoom.png"
kill %1
SCRIPT
    chmod +x "$shots/panel.sh"
    su "$user" -c "xvfb-run -a -s '-screen 0 1280x800x24' '$shots/panel.sh'" 2>/dev/null
    cp "$shots/show.png" docs/panel-show.png
    cp "$shots/zoom.png" docs/panel-zoom.png
    echo "docs/panel-show.png, docs/panel-zoom.png"
fi

if [ "$pictures" = editor ] || [ "$pictures" = all ]; then
    panel="$PWD/build/bin/zolt-panel"
    cp examples/route.json "$shots/bahnhof.json"
    chmod 666 "$shots/bahnhof.json"
    # Points are the screen's: the window opens at the top left of the bare screen, its panel
    # at 135,20 (after the menu bar and the palette), the height of the panel in the sheet at
    # 1050,109 while nothing is selected.
    cat >"$shots/editor.sh" <<SCRIPT
#!/bin/bash
set -e
shoot() { # the window's picture
    eval "\$(xdotool getwindowgeometry --shell "\$1")"
    xwd -root -silent | /usr/bin/convert xwd:- -crop "\${WIDTH}x\${HEIGHT}+\${X}+\${Y}" +repage "\$2"
}
"$panel" edit "$shots/bahnhof.json" &
sleep 4
window=\$(xdotool search --onlyvisible --name "bahnhof.json" | head -1)
xdotool mousemove 1050 109 click 1 key ctrl+a type 240
xdotool key Return
sleep 1
place() { # palette row, then the point on the screen
    xdotool mousemove 40 \$((27 + 14 * \$1)) click 1
    xdotool mousemove "\$2" "\$3" click 1
    sleep 0.5
}
place 2 175 160
place 10 455 170
place 0 335 220
place 7 420 30
place 12 650 230
sleep 1
shoot "\$window" "$shots/build.png"
xdotool mousemove 315 43 click 1
sleep 1
shoot "\$window" "$shots/properties.png"
xdotool key F7
sleep 1
xdotool mousemove 1000 575 click 1
sleep 1
shoot "\$window" "$shots/check.png"
kill %1
SCRIPT
    chmod +x "$shots/editor.sh"
    su "$user" -c "xvfb-run -a -s '-screen 0 1280x800x24' '$shots/editor.sh'" 2>/dev/null
    cp "$shots/build.png" docs/editor-build.png
    /usr/bin/convert "$shots/properties.png" -crop 460x560+692+0 +repage docs/editor-properties.png
    cp "$shots/check.png" docs/editor-check.png
    echo "docs/editor-build.png, docs/editor-properties.png, docs/editor-check.png"
fi
