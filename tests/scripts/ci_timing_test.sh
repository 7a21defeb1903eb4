#!/usr/bin/env bash
# scripts/other-load over a made-up /proc, and scripts/ci-timing's refusal to
# time on a busy machine.
set -uo pipefail

top="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
proc="$(mktemp -d)"
trap 'rm -rf "$proc"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# task <pid> <tid> <command name> <state> <allowed cores>
task() {
  mkdir -p "$proc/$1/task/$2"
  echo "$2 ($3) $4 1 $1 $1 0 -1 4194560 0 0 0 0" >"$proc/$1/task/$2/stat"
  printf 'Name:\t%s\nCpus_allowed:\tff\nCpus_allowed_list:\t%s\nMems_allowed_list:\t0\n' "$3" "$5" \
    >"$proc/$1/task/$2/status"
}
# Counted: running or waiting for the disk, and not pinned to the run's cores.
task 100 100 cc1plus R 0-7          # another build: counted
task 101 101 bash S 0-7             # asleep
task 102 102 jbd2/sda1-8 D 0-7      # waiting for the disk: counted
task 103 103 cc1plus R 0-1          # the run's own compiler
task 104 104 'odd) S (name' R 0-7   # a name that looks like a state: counted
task 105 105 ld R 0-7               # two running threads of one process: two
task 105 106 ld R 0-7
task 107 107 make R 0-1,3           # shares the run's cores but is not pinned to them: counted
task 108 108 Z_zombie Z 0-7

for cores in 0,1 0-1 1,0; do
  got=$(VESTAMAR_PROC_ROOT="$proc" "$top/scripts/other-load" "$cores")
  [ "$got" = 6 ] || fail "other-load $cores counted $got tasks, expected 6"
done
got=$(VESTAMAR_PROC_ROOT="$proc" "$top/scripts/other-load" 2-3)
[ "$got" = 7 ] || fail "other-load 2-3 counted $got tasks, expected 7 (the compiler pinned to 0-1 is another's)"

# A busy machine: --quiet-check refuses before anything is cloned or built;
# without it the same load would be timed.
echo "1.50 0.80 0.40 3/200 1234" >"$proc/loadavg"
out=$(VESTAMAR_PROC_ROOT="$proc" TMPDIR="$proc" "$top/scripts/ci-timing" --quiet-check 2>&1)
status=$?
[ "$status" = 3 ] || fail "ci-timing --quiet-check at load 1.50 ended with $status, expected 3"
grep -q "not timing: the one-minute load is 1.50" <<<"$out" || fail "ci-timing gave no reason: $out"
ls "$proc" | grep -q vestamar-timing && fail "ci-timing cloned before refusing"

((failures == 0)) && echo "all passed"
exit $((failures > 0))
