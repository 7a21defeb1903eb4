#!/usr/bin/env bash
# The GUI tests refuse to pass where they cannot run: run_gui_test.sh with no
# Xvfb on its PATH, and the GUI program with a display that does not answer,
# each end non-zero with one line naming what is missing.
#
#   gui_environment_test.sh RUNNER GUI_PROGRAM
set -uo pipefail

runner="$1"
program="$2"
empty="$(mktemp -d)"
trap 'rm -rf "$empty"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect <what> <line> <command...>: the command ends non-zero and says <line>.
expect() {
  local what="$1" line="$2"
  shift 2
  local out status
  out="$("$@" 2>&1)"
  status=$?
  ((status != 0)) || fail "$what: ended with 0"
  grep -qF -- "$line" <<<"$out" || fail "$what: no line \"$line\" in: $out"
}

expect "runner without Xvfb" "run_gui_test.sh: Xvfb is missing" env PATH="$empty" "$runner" "$program"
expect "program without a display" "gui_tests: no display (DISPLAY=:nowhere)" \
  env DISPLAY=:nowhere "$program" --gtest_filter=VestamarGui.*
expect "program without a display variable" "gui_tests: no display (DISPLAY=unset)" \
  env -u DISPLAY "$program" --gtest_filter=VestamarGui.*

((failures == 0)) && echo "gui_environment_test: all passed"
exit $((failures != 0))
