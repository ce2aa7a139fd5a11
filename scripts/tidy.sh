#!/usr/bin/env bash
# Runs clang-tidy as .clang-tidy says over every source file of ours that a build compiles:
# those of the default build, and with the Windows build's compile commands the files only
# the Windows build compiles; one file per core, and any finding fails. Headers are checked
# through the files that include them. A file found clean is remembered outside the clone
# (${XDG_CACHE_HOME:-~/.cache}/zolt-tidy, see scripts/tidy.py) and not checked again until
# something that decides its result changes; that needs the builds done, as the headers each
# file includes are taken from them.
# Usage: scripts/tidy.sh [--fix] [BUILD_DIR [WINDOWS_BUILD_DIR]]
#   (default: build and build-windows, configured by the default and windows presets when
#   missing; --fix adds the braces clang-tidy finds missing, formats, and checks again, so
#   what is left needs a person)
set -euo pipefail
cd "$(dirname "$0")/.."
fix=
if [ "${1:-}" = "--fix" ]; then
    fix=--fix
    shift
fi
build="${1:-build}"
windows="${2:-build-windows}"
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset default -B "$build"
fi
if [ ! -f "$windows/compile_commands.json" ]; then
    cmake --preset windows -B "$windows"
fi
if [ -n "$fix" ]; then
    python3 scripts/tidy.py --fix "$build" "$windows"
    scripts/format.sh
fi
exec python3 scripts/tidy.py "$build" "$windows"
