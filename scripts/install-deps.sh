#!/usr/bin/env bash
# Installs the Debian 12 packages the project needs.
# Usage: scripts/install-deps.sh [run|all]
#   run  only what building and starting the programs needs (scripts/run.sh)
#   all  also the test tools, the checks of CI and the Windows tool chain (the default)
# Does nothing when everything is already there, so it is cheap to call every time.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev nlohmann-json3-dev
    # zolt-panel serve: Qt's HTTP server and WebSockets.
    qt6-httpserver-dev qt6-websockets-dev
    # Qt's own German texts: the open dialog, the buttons of message and input boxes.
    qt6-translations-l10n
    fonts-liberation
)
[ "${1:-all}" = run ] || packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth ccache
    # The browser tests of zolt-panel serve (headless, driven through its DevTools protocol).
    chromium
    # A window manager on the virtual screen, which frames the panel window as a desktop does.
    openbox
    # Tests of two runs at once (strace delays one) and of a real FAT file system (FUSE).
    strace fusefat dosfstools
    # CI's format check and static analysis, and the judge of the Debian package.
    clang-format clang-tidy lintian
    # The API reference of the installed headers (target docs).
    doxygen
    # The fuzz preset: clang 14 with libFuzzer and the sanitizers' runtime, and the symbolizer
    # that names the lines of a finding.
    clang-14 libclang-rt-14-dev llvm-14
    # The Windows build: cross compiler, GoogleTest source, and wine to run the programs.
    g++-mingw-w64-x86-64-posix googletest wine wine64
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
