#!/usr/bin/env bash
# Runs the tests while busy loops keep every core loaded three times over, as on a machine that
# other work keeps busy, and prints the wall time, the load average and the failures.
#   scripts/test-under-load.sh              runs `make test`
#   scripts/test-under-load.sh COMMAND...   runs that command instead (`make test-asan`,
#                                           `make test-tsan`, or one test program)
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

# The one-minute load average, sampled every 30 s and at the end; the highest is the run's figure.
peak=$(mktemp)
echo 0 >"$peak"
sample_load() {
  local now _
  read -r now _ </proc/loadavg
  awk -v now="$now" '{ print (now > $1 ? now : $1) }' "$peak" >"$peak.new" && mv "$peak.new" "$peak"
}
(while sleep 30; do sample_load; done) &
sampler=$!
trap 'kill "$stress" "$sampler" 2>/dev/null; wait "$stress" 2>/dev/null || true; rm -f "$peak"' EXIT

start=$SECONDS
status=0
"$@" 2>&1 | tee "$log" || status=$?
seconds=$(( SECONDS - start ))
kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null || true  # it shares the file of the last sample
sample_load

echo
echo "test-under-load: $* with $workers busy loops on $(nproc) cores"
echo "  wall time $(( seconds / 60 )) min $(( seconds % 60 )) s; load average at the end $(cut -d' ' -f1-3 /proc/loadavg), highest sampled $(cat "$peak")"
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
