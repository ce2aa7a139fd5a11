#!/usr/bin/env bash
# Times `zolt-layout convert` of a ~50 MB layout file against a plain `cp` of the same file,
# to show how close the conversion comes to the cost of just moving the bytes.
# Usage: bench/layout/convert_vs_cp.sh [BUILD_DIR]   (default: build)
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
tool=$build/bin/zolt-layout
[[ -x $tool ]] || { echo "zolt-layout not found in $build/bin; build it first" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
counts=60000,60000,60000,60000,200000,60000,60000
"$tool" sample "$work/big.dat" --seed 1 --counts "$counts" >/dev/null
cp "$work/big.dat" "$work/source.dat"
echo "sample: $(stat -c %s "$work/big.dat") bytes"

# Every convert needs a fresh old file and no backup next to it.
prepare="cp $work/source.dat $work/big.dat && rm -f $work/big.old"
if command -v hyperfine >/dev/null; then
    hyperfine --warmup 2 --runs 15 \
        --prepare "$prepare" "$tool convert $work/big.dat" \
        --prepare "rm -f $work/copy.dat" "cp $work/source.dat $work/copy.dat"
else
    for round in 1 2 3 4 5; do
        echo "round $round"
        bash -c "$prepare"
        echo -n "  convert:"; { time -p "$tool" convert "$work/big.dat" >/dev/null; } 2>&1 | grep real
        rm -f "$work/copy.dat"
        echo -n "  cp:     "; { time -p cp "$work/source.dat" "$work/copy.dat"; } 2>&1 | grep real
    done
fi
