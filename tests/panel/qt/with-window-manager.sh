#!/bin/sh
# Runs a command on the current X display under openbox, started first and ready before the
# command starts, as a desktop's window manager is before any program; ends openbox after.
# Usage: with-window-manager.sh OPENBOX COMMAND [ARGUMENTS...]
openbox=$1
shift
ready=$(mktemp -d)
"$openbox" --startup "touch $ready/up" >/dev/null 2>&1 &
wm=$!
for _ in $(seq 300); do
    [ -e "$ready/up" ] && break
    sleep 0.1
done
rm -rf "$ready"
"$@"
status=$?
kill "$wm"
exit "$status"
