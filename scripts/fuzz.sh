#!/usr/bin/env bash
# Runs each fuzz program of the fuzz preset for a bounded time on a copy of its seeds and fails
# on any finding, leaving the input that shows it (crash-*, leak-*, timeout-*, oom-*) in
# build-fuzz/fuzz-findings/<program>/ and printing its path.
# Usage: scripts/fuzz.sh [seconds per program]   (default 60; build first: scripts/fuzz-build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
bin=build-fuzz/bin
work=build-fuzz/fuzz-run
findings=build-fuzz/fuzz-findings

for program in fuzz_layout fuzz_scene fuzz_dump fuzz_page_message zolt-layout; do
    if [ ! -x "$bin/$program" ]; then
        echo "fuzz.sh: $bin/$program is missing; build it: scripts/fuzz-build.sh" >&2
        exit 2
    fi
done
[ -f "$bin/scene.dict" ] || { echo "fuzz.sh: $bin/scene.dict is missing; build the fuzz preset" >&2; exit 2; }
rm -rf "$work" "$findings"
mkdir -p "$work/layouts" "$findings"

# The layout seeds come from our own sample writer, here and now: each is over 220 KB, too much
# to keep in the repository, and the writer makes the same bytes every time. A plain layout,
# one with more records, every byte random, the same converted to 10.09.11, both bare headers
# and a truncated file.
layouts=$work/layouts
"$bin/zolt-layout" sample "$layouts/plain.dat" --counts 0,0,0,0,0,0,0 >/dev/null
"$bin/zolt-layout" sample "$layouts/seed5.dat" --seed 5 --counts 3,1,4,1,5,9,2 >/dev/null
"$bin/zolt-layout" sample "$layouts/random.dat" --random --seed 3 --counts 1,2,3,4,5,6,7 >/dev/null
cp "$layouts/random.dat" "$layouts/converted.dat"
"$bin/zolt-layout" convert "$layouts/converted.dat" >/dev/null
rm "$layouts/converted.old"
head -c 23 "$layouts/plain.dat" >"$layouts/header-0707.dat"
head -c 23 "$layouts/converted.dat" >"$layouts/header-1009.dat"
head -c 100000 "$layouts/random.dat" >"$layouts/truncated.dat"

# The scene seeds: the examples, and the hostile scenes the panel tests refuse.
mkdir -p "$work/scenes"
cp examples/*.json fuzz/corpus/fuzz_scene/*.json "$work/scenes/"

# Findings name their source lines when the symbolizer is there.
if [ -x /usr/lib/llvm-14/bin/llvm-symbolizer ]; then
    export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
fi
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# run PROGRAM SEEDS MAX_LEN [libFuzzer options]: its report goes to $findings/PROGRAM/report,
# and a finding leaves $findings/PROGRAM/failed.
run() {
    local program=$1 seeds=$2 max_len=$3
    shift 3
    local corpus=$work/corpus-$program out=$findings/$program
    mkdir -p "$corpus" "$out"
    cp "$seeds"/* "$corpus/"
    {
        echo "== $program: $seconds s"
        if "$bin/$program" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=20 \
            -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$out/" "$@" >"$out/log" 2>&1; then
            grep -E "DONE|stat::(number_of_executed_units|average_exec_per_sec)" "$out/log" || true
        else
            touch "$out/failed"
            grep -E "ERROR|SUMMARY|fuzz property violated|uncaught exception" "$out/log" | head -n 5 || true
            echo "fuzz.sh: $program found a problem; the whole output is in $out/log"
            for artifact in "$out"/crash-* "$out"/leak-* "$out"/timeout-* "$out"/oom-*; do
                if [ -e "$artifact" ]; then
                    echo "fuzz.sh: reproducer: $artifact   (rerun: $bin/$program $artifact)"
                fi
            done
        fi
    } >"$out/report"
}

# One program per core at a time: each still gets a whole core for its seconds.
cores=$(nproc)
start() {
    while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do
        wait -n || true
    done
    run "$@" &
}
# A layout file is at least 222,339 bytes; room for a few more records.
start fuzz_layout "$layouts" 262144
start fuzz_dump "$layouts" 262144
start fuzz_scene "$work/scenes" 65536 -dict="$bin/scene.dict"
# A page's messages: a little beyond the largest the server reads.
start fuzz_page_message fuzz/corpus/fuzz_page_message 8192
wait
failed=0
for program in fuzz_layout fuzz_dump fuzz_scene fuzz_page_message; do
    cat "$findings/$program/report"
    if [ -e "$findings/$program/failed" ]; then
        failed=1
    fi
done
exit "$failed"
