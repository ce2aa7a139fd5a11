#!/usr/bin/env bash
# Installs what is missing, builds, and starts the converter window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zolt-umsetzer
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
    echo "scripts/run.sh: Das Fenster braucht eine grafische Anzeige, aber weder DISPLAY noch" \
        "WAYLAND_DISPLAY ist gesetzt." >&2
    echo "Auf einem Rechner ohne Anzeige startet \"xvfb-run scripts/run.sh\" das Fenster auf" \
        "einem virtuellen Bildschirm (Paket xvfb); Dateien umsetzen ohne Fenster kann" \
        "build/bin/zolt-layout." >&2
    exit 2
fi
exec build/bin/zolt-umsetzer
