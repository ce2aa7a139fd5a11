#!/usr/bin/env bash
# Packs the default build as a Debian package and lets lintian judge it: any error or
# warning fails. Run after scripts/test.sh default.
set -euo pipefail
cd "$(dirname "$0")/../build"
rm -f zolt-umsetzer_*.deb
cpack -G DEB >/dev/null
status=0
report=$(lintian --fail-on error,warning --tag-display-limit 0 zolt-umsetzer_*.deb 2>&1) ||
    status=$?
grep -v "running with root privileges" <<<"$report" || true
[ "$status" -eq 0 ] && echo "lintian: $(ls zolt-umsetzer_*.deb) is clean"
exit "$status"
