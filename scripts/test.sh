#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Usage: scripts/test.sh [default|asan|windows]   (the configure/test preset, default: default)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-default}"
scripts/install-deps.sh
# The compiler cache serves every clone of the project on this machine: paths inside the
# clone count relative to it, and the build folder's own path is left out of the key.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset "$preset"
cmake --build --preset "$preset"
# One test per core; those that drive windows on a virtual screen run alone.
ctest --preset "$preset" -j "$(nproc)"
