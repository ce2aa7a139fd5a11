#!/usr/bin/env bash
# Installs what building and running needs (not the test tools), builds the programs without
# the tests, and starts the converter window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake --preset app >/dev/null
cmake --build --preset app --target zolt-umsetzer
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "scripts/run.sh: Das Fenster braucht eine grafische Anzeige, aber weder DISPLAY noch" \
        "WAYLAND_DISPLAY ist gesetzt." >&2
    echo "Auf einem Rechner ohne Anzeige startet \"xvfb-run scripts/run.sh\" das Fenster auf" \
        "einem virtuellen Bildschirm (Paket xvfb); Dateien umsetzen ohne Fenster kann" \
        "build-app/bin/zolt-layout." >&2
    exit 2
fi
exec build-app/bin/zolt-umsetzer
