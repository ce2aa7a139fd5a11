#!/usr/bin/env bash
# Runs clang-tidy as .clang-tidy says over every source file of ours that the default build
# compiles, one file per core; any finding fails. Headers are checked through the files that
# include them.
# Usage: scripts/tidy.sh [BUILD_DIR]   (default: build, configured by the default preset)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
if [ ! -f "$build/compile_commands.json" ]; then
    cmake --preset default
fi
run-clang-tidy -quiet -p "$build" -j "$(nproc)" \
    "^$PWD/(layout|platform|elements|app|panel|bench|tests/support)/" >"$build/tidy.log" 2>&1 || {
    grep -E -A3 '(warning|error):' "$build/tidy.log"
    echo "clang-tidy found faults (full output: $build/tidy.log)" >&2
    exit 1
}
echo "clang-tidy: no findings"
