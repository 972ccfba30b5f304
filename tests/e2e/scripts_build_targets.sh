#!/usr/bin/env bash
# What the two set-up scripts build: scripts/run the program, its SystemData and the
# sample maker make-samples (with the format writers it shares with the tests), and
# nothing else of the tests, tools or benchmarks; scripts/test everything, then the tests.
# The scripts run against stand-ins of cmake, ctest and dpkg-query that note their
# arguments; the targets scripts/run asks for are then resolved in the real build tree.
set -euo pipefail
bin="$(cd "$1" && pwd)"
build="$(dirname "$bin")"
src="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/stand-ins" "$work/build/bin"
for tool in cmake ctest; do
  printf '#!/bin/sh\necho "$*" >> "%s/%s.log"\n' "$work" "$tool" > "$work/stand-ins/$tool"
done
printf '#!/bin/sh\nprintf "install ok installed"\n' > "$work/stand-ins/dpkg-query"
printf '#!/bin/sh\necho "$*" > "%s/started.log"\n' "$work" > "$work/build/bin/tessaline"
chmod +x "$work/stand-ins/"* "$work/build/bin/tessaline"
touch "$work/build/build.ninja"

PATH="$work/stand-ins:$PATH" BUILD_DIR="$work/build" "$src/scripts/run" one.ZTX "two words.WQD" >/dev/null
[ "$(cat "$work/started.log")" = "one.ZTX two words.WQD" ] || fail "scripts/run did not start the program with its files"
line="$(grep -- '--build' "$work/cmake.log")" || fail "scripts/run built nothing"
[[ "$line" == *" --target "* ]] || fail "scripts/run builds every target: $line"
read -r -a targets <<< "${line##* --target }"

# Everything those targets need, from the real build tree.
commands="$(ninja -C "$build" -t commands "${targets[@]}")" || fail "unknown targets: ${targets[*]}"
grep -q -- "-o bin/tessaline " <<< "$commands" || grep -q "bin/tessaline" <<< "$commands" ||
  fail "scripts/run does not build the program"
grep -q "gen-systemdata" <<< "$commands" || fail "scripts/run does not write SystemData"
grep -q "bin/make-samples" <<< "$commands" || fail "scripts/run does not build make-samples"
others="$(grep -oE "$src/(tests|bench|tools)/[^ ]*" <<< "$commands" |
          grep -vE "^$src/(tests/fixtures|tools/(make-samples|gen-systemdata))(/|$)" | sort -u | head -n 5 || true)"
[ -z "$others" ] || fail "scripts/run builds tests, tools or benchmarks: $(tr '\n' ' ' <<< "$others")"

: > "$work/cmake.log"
PATH="$work/stand-ins:$PATH" BUILD_DIR="$work/build" "$src/scripts/test" >/dev/null
line="$(grep -- '--build' "$work/cmake.log")" || fail "scripts/test built nothing"
[[ "$line" != *"--target"* ]] || fail "scripts/test builds only some targets: $line"
grep -q -- "--output-on-failure" "$work/ctest.log" || fail "scripts/test ran no tests"
echo "ok: scripts/run builds ${targets[*]}"
