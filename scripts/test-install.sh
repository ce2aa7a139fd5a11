#!/usr/bin/env bash
# Installs the default build into an empty prefix outside the source tree and builds against
# that prefix alone, as a host application would: every installed header on its own
# (tests/packaging) and the host example (examples/host), copied out of the tree first, which
# then runs on Qt's offscreen screen. Fails as well when an installed CMake file or header
# names a path of the source or build tree. Run after scripts/test.sh default.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/zolt-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# Runs a command quietly; its output is shown only when it fails.
quiet() {
    local output
    output=$("$@" 2>&1) || {
        echo "$output" >&2
        return 1
    }
}

quiet cmake --install build --prefix "$prefix"
status=0
leaks=$(grep -rlF "$root" "$prefix/include" "$prefix/lib/cmake") || status=$?
if [ "$status" -ne 1 ]; then
    echo "The installed package names the source or build tree ($root):" >&2
    echo "$leaks" >&2
    exit 1
fi

# The consumers are built with the compiler cache, counting paths from the work folder so
# that every run hits the same entries.
export CCACHE_BASEDIR="$work" CCACHE_NOHASHDIR=1
consumer() { # source folder, build folder
    quiet cmake -S "$1" -B "$2" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
        -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra"
    found=$(sed -n 's/^Zolt_DIR:PATH=//p' "$2/CMakeCache.txt")
    if [ "$found" != "$prefix/lib/cmake/Zolt" ]; then
        echo "$1 found Zolt in $found, not in the installed prefix" >&2
        exit 1
    fi
    quiet cmake --build "$2" -j2
}

cp -r tests/packaging "$work/headers-source"
consumer "$work/headers-source" "$work/headers"
echo "test-install: every installed header compiles on its own"

cp -r examples/host "$work/host-source"
consumer "$work/host-source" "$work/host"
QT_QPA_PLATFORM=offscreen "$work/host/zolt-host-example" --selftest
echo "test-install: the host example built against $prefix alone and ran"
