#!/usr/bin/env bash
# Formats every tracked C++ file as .clang-format says.
# Usage: scripts/format.sh [--check]   (--check changes nothing and fails on any file that
# is not formatted, naming the lines)
set -euo pipefail
cd "$(dirname "$0")/.."
mode=(-i)
if [ "${1:-}" = "--check" ]; then
    mode=(--dry-run --Werror)
fi
git ls-files -z '*.cpp' '*.h' '*.def' | xargs -0 clang-format "${mode[@]}"
