#!/usr/bin/env bash
# Installs what is missing, builds, and starts the converter window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target zolt-umsetzer
exec build/bin/zolt-umsetzer
