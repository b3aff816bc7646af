#!/usr/bin/env bash
# --version and --help answer without a display and open no window; an
# unknown option prints the usage and ends with status 2.
set -uo pipefail
program="$1" version="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= "$program" "$@"; }

out="$(run --version)" || fail "--version ended with $?"
[ "$out" = "Ruvududor $version" ] || fail "--version printed '$out'"
out="$(run -v)" || fail "-v ended with $?"
[ "$out" = "Ruvududor $version" ] || fail "-v printed '$out'"

out="$(run --help)" || fail "--help ended with $?"
grep -q "^Usage: .*ruvududor \[options\]" <<<"$out" || fail "--help printed no usage: $out"
grep -q -- "--version" <<<"$out" || fail "--help does not name --version"
grep -q -- "-platform" <<<"$out" && fail "--help names Qt's own options"

for wrong in --no-such-option -x "a-file"; do
  err="$(run "$wrong" 2>&1 >/dev/null)"
  status=$?
  [ "$status" = 2 ] || fail "$wrong ended with $status, not 2"
  grep -q "^Usage: " <<<"$err" || fail "$wrong printed no usage on standard error"
done
echo "command line: PASS"
