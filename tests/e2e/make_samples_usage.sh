#!/usr/bin/env bash
# make-samples' command line: --help prints the usage and exits 0; an option it does not
# know, a missing value or a second folder is a usage error (exit 2, usage on stderr)
# and writes nothing.
set -euo pipefail
bin="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
cd "$work"

out="$("$bin/make-samples" --help)" || fail "--help: exit $?"
grep -q "^usage: make-samples OUTDIR" <<< "$out" || fail "--help prints no usage"

for args in "--frob" "out --frob" "-x out" "out --traces" "out --traces x" "out --traces 0" "a b" ""; do
  set +e
  # shellcheck disable=SC2086
  "$bin/make-samples" $args > stdout 2> stderr; rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "'$args': exit $rc"
  grep -q "^usage: make-samples OUTDIR" stderr || fail "'$args': no usage on stderr"
  [ ! -s stdout ] || fail "'$args': wrote to stdout"
  [ -z "$(ls -A | grep -v -e '^stdout$' -e '^stderr$')" ] || fail "'$args': made $(ls -A)"
done
echo "make-samples usage: all checks passed"
