#!/usr/bin/env bash
# Installs the libraries into an empty prefix outside the source tree and builds against that
# prefix alone, as a host application would, once from the default build (static libraries)
# and once from the shared preset (shared libraries): every installed header on its own (with
# headers of the host named like the library's own first in the include path) and a
# shared library of a host (tests/packaging), and the host example (examples/host), copied
# out of the tree first, which then loads examples/Bahnhof.dat and runs on Qt's offscreen
# screen. pkg-config builds a program against the static prefix too. Fails as well when an
# installed CMake or pkg-config file or header names a path of the source or build tree.
# Run after scripts/test.sh default; builds the shared preset itself.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d "${TMPDIR:-/tmp}/zolt-install.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Runs a command quietly; its output is shown only when it fails.
quiet() {
    local output
    output=$("$@" 2>&1) || {
        echo "$output" >&2
        return 1
    }
}

export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
quiet cmake --preset shared
# Only what the libraries' package installs: the programs and tests link the static libraries.
quiet cmake --build --preset shared --target zolt_panel_qt_shared zolt_package_files docs

# The consumers are built with the compiler cache, counting paths from the work folder so
# that every run hits the same entries.
consumer() { # prefix, source folder, build folder
    CCACHE_BASEDIR="$work" quiet cmake -S "$2" -B "$3" -G Ninja -DCMAKE_PREFIX_PATH="$1" \
        -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF \
        -DCMAKE_FIND_USE_SYSTEM_PACKAGE_REGISTRY=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
        -DCMAKE_CXX_FLAGS="-Wall -Wextra"
    found=$(sed -n 's/^Zolt_DIR:PATH=//p' "$3/CMakeCache.txt")
    if [[ "$found" != "$1"/lib*/cmake/Zolt ]]; then
        echo "$2 found Zolt in $found, not in the installed prefix $1" >&2
        exit 1
    fi
    CCACHE_BASEDIR="$work" quiet cmake --build "$3" -j2
}

for kind in static shared; do
    build=build
    [ "$kind" = shared ] && build=build-shared
    prefix=$work/$kind
    quiet cmake --install "$build" --prefix "$prefix" --component dev
    status=0
    leaks=$(grep -rlF "$root" "$prefix/include" \
        $(find "$prefix" -type d \( -name cmake -o -name pkgconfig \))) || status=$?
    if [ "$status" -ne 1 ]; then
        echo "The installed package names the source or build tree ($root):" >&2
        echo "$leaks" >&2
        exit 1
    fi

    cp -r tests/packaging "$work/packaging-source"
    consumer "$prefix" "$work/packaging-source" "$work/packaging-$kind"
    rm -rf "$work/packaging-source"
    echo "test-install ($kind): every installed header compiles on its own, and a host's" \
        "shared library links"

    cp -r examples/host "$work/host-source"
    consumer "$prefix" "$work/host-source" "$work/host-$kind"
    rm -rf "$work/host-source"
    # The shared libraries load from the prefix, as from the system's folder once installed.
    libdir=$(dirname "$(find "$prefix" -name 'libzolt_platform.*' | head -1)")
    LD_LIBRARY_PATH=$libdir QT_QPA_PLATFORM=offscreen \
        "$work/host-$kind/zolt-host-example" --selftest examples/Bahnhof.dat
    echo "test-install ($kind): the host example built against $prefix alone and ran"
done

# A host built without CMake: the flags and libraries pkg-config gives for the static prefix.
pc=$(find "$work/static" -name zolt.pc)
given=$(PKG_CONFIG_PATH=$(dirname "$pc") pkg-config --cflags --libs zolt)
read -ra flags <<<"$given"
cat >"$work/pkg-config-host.cpp" <<'HOST'
#include <zolt/layout/LoadLayout.h>
#include <zolt/layout/zoltAllg.h>
#include <zolt/panel/qt/PanelWidget.h>

#include <QApplication>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    zolt::PanelWidget panel;
    panel.HostWindow().SetTables(zolt::LoadLayout(argv[1]));
    return panel.HostWindow().Tables().GleisTab.size() == 6 ? 0 : 1;
}
HOST
quiet c++ -std=c++20 -fPIC -o "$work/pkg-config-host" "$work/pkg-config-host.cpp" "${flags[@]}"
QT_QPA_PLATFORM=offscreen "$work/pkg-config-host" examples/Bahnhof.dat
echo "test-install: pkg-config --cflags --libs zolt builds a host against the static prefix"
