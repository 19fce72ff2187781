#!/usr/bin/env bash
# Runs the tests while busy loops keep every core loaded three times over, as on a machine that
# other work keeps busy, and prints the wall time, the load average and the failures.
#   scripts/test-under-load.sh              runs `make test`
#   scripts/test-under-load.sh COMMAND...   runs that command instead (one test program, say)
# The busy loops are stress-ng's CPU workers (Debian's stress-ng, in the install list), at the
# tests' own priority; they end with the script. The output goes to build/test-under-load.log too.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v stress-ng >/dev/null || { echo "test-under-load: stress-ng is missing (scripts/install-deps.sh)" >&2; exit 1; }
(( $# )) || set -- make test
workers=$(( 3 * $(nproc) ))
mkdir -p build
log=build/test-under-load.log

stress-ng --cpu "$workers" --quiet &
stress=$!
trap 'kill "$stress" 2>/dev/null; wait "$stress" 2>/dev/null || true' EXIT

# The load average once a minute, the highest kept: the figure of the run.
peak=$(mktemp)
echo 0 >"$peak"
(
  while sleep 60; do
    read -r now _ </proc/loadavg
    awk -v now="$now" '{ print (now > $1 ? now : $1) }' "$peak" >"$peak.new" && mv "$peak.new" "$peak"
  done
) &
sampler=$!
trap 'kill "$stress" "$sampler" 2>/dev/null; wait "$stress" 2>/dev/null || true; rm -f "$peak"' EXIT

start=$SECONDS
status=0
"$@" 2>&1 | tee "$log" || status=$?
seconds=$(( SECONDS - start ))

echo
echo "test-under-load: $* with $workers busy loops on $(nproc) cores"
echo "  wall time $(( seconds / 60 )) min $(( seconds % 60 )) s; load average now $(cut -d' ' -f1-3 /proc/loadavg), highest sampled $(cat "$peak")"
# ctest's list of failed tests, or a test program's failed tests.
failures=$({ grep -E '^\s+[0-9]+ - .*\(' "$log" || grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' "$log" || true; } |
           sed 's/ ([0-9]* ms)$//' | sort -u)
if [[ -n "$failures" ]]; then
  echo "  failures:"
  sed 's/^/    /' <<<"$failures"
else
  echo "  no failures"
fi
echo "  exit status $status"
exit "$status"
