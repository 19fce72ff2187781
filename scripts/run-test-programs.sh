#!/usr/bin/env bash
# Runs the test programs a list names, each whole in one process, several at once: the sanitizer
# passes' programs each run on one core. A program's output is printed when it ends, in one
# piece; every program runs, and the failed ones are named at the end.
#   run-test-programs.sh LIST JOBS PASS [test program arguments...]
# A line of LIST is a program in the list's folder, optionally followed by a gtest filter. Each
# line may take an hour at most: a guard against a hang, far beyond what a sanitizer run needs
# even on a machine that other work keeps busy.
set -uo pipefail
list=$1 jobs=$2 pass=$3
shift 3
cd "$(dirname "$list")" && [[ -r ${list##*/} ]] || { echo "$pass: no list $list"; exit 1; }
list=${list##*/}
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

declare -A names=() outputs=()  # a running program's process -> its line, its output file
failed=()
# Waits for one running program, prints its output and notes a failure.
collect() {
  local pid status
  wait -n -p pid
  status=$?
  echo "== ${names[$pid]}"
  cat "${outputs[$pid]}"
  [[ $status -eq 0 ]] || failed+=("${names[$pid]%% *}")
  unset "names[$pid]" "outputs[$pid]"
}

line=0
while read -r program filter; do
  [[ -n $program ]] || continue
  (( ${#names[@]} < jobs )) || collect
  output=$logs/$((++line))-$program  # a program may have several lines, each with its filter
  timeout 3600 "./$program" --gtest_brief=1 --gtest_filter="${filter:-*}" "$@" </dev/null >"$output" 2>&1 &
  names[$!]="$program $filter"
  outputs[$!]=$output
done <"$list"
while (( ${#names[@]} > 0 )); do collect; done

if (( ${#failed[@]} > 0 )); then
  echo "$pass: failed: ${failed[*]}"
  exit 1
fi
