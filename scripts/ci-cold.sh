#!/usr/bin/env bash
# CI as a new machine meets it: `.ci/run` on a fresh clone of a commit (HEAD by default), pinned to
# two cores, with an empty compiler cache of its own. Prints the total, each step's wall time, the
# CPU-minutes each build folder's compiles and links took (from its ninja log) and the slowest
# test files to compile. The clone stays for a look afterwards; its path is printed.
#   scripts/ci-cold.sh [commit]  (from inside the tree)
# CI_COLD_CPUS=0,1 picks the cores; CI_COLD_WARM=1 uses your own compiler cache instead of an empty one.
set -euo pipefail
repo=$(git rev-parse --show-toplevel)   # the tree it is run from
commit=$(git -C "$repo" rev-parse "${1:-HEAD}")
cpus=${CI_COLD_CPUS:-0,1}
work=$(mktemp -d "${TMPDIR:-/tmp}/zyr-ci-cold.XXXXXX")

git clone -q --no-checkout "$repo" "$work/src"
git -C "$work/src" checkout -q --detach "$commit"
if [[ -n ${CI_COLD_WARM:-} ]]; then
  cache=$(ccache -k cache_dir)
else
  cache=$work/ccache
  mkdir "$cache"
fi
echo "ci-cold: commit $commit in $work/src, cores $cpus, compiler cache $cache"

# Each line of the log carries the seconds since the start, so steps can be timed afterwards too.
start=$(date +%s)
(cd "$work/src" && CCACHE_DIR="$cache" taskset -c "$cpus" .ci/run && echo 0 > "$work/status" || echo $? > "$work/status") 2>&1 |
  while IFS= read -r line; do printf '[%5d] %s\n' $(( $(date +%s) - start )) "$line"; done > "$work/ci.log"
status=$(cat "$work/status")
total=$(( $(date +%s) - start ))

echo "ci-cold: .ci/run exited with $status after $(( total / 60 )) min $(( total % 60 )) s (log: $work/ci.log)"
grep -E '^\[ *[0-9]+\] ci: ' "$work/ci.log" | sed 's/^\[ *[0-9]*\] //' | awk '!seen[$0]++' || true
bash "$(dirname "$0")/ninja-times.sh" "$work/src"
exit "$status"
