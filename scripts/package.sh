#!/usr/bin/env bash
# Packs the default build as its two Debian packages, the programs (zolt-umsetzer) and the
# libraries for host applications (libzolt-dev), and lets lintian judge both: any error or
# warning fails. Run after scripts/test.sh default.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f zolt-umsetzer_*.deb libzolt-dev_*.deb
cpack -G DEB >/dev/null
packages=(zolt-umsetzer_*.deb libzolt-dev_*.deb)
status=0
report=$(lintian --fail-on error,warning --tag-display-limit 0 "${packages[@]}" 2>&1) ||
    status=$?
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] && echo "lintian: ${packages[*]} are clean"
exit "$status"
