#!/usr/bin/env bash
# Configures and builds the fuzz preset (clang's libFuzzer), with the compiler cache shared by
# every clone of the project on this machine, as scripts/test.sh does for the other presets.
set -euo pipefail
cd "$(dirname "$0")/.."
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset fuzz
cmake --build --preset fuzz
