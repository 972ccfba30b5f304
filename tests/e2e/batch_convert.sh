#!/usr/bin/env bash
# batch-convert from outside: JPEG and marker CSV per file, one workbook for a run, exit 0
# when every file was converted and 1 when one could not be, 2 on a usage error.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/system_data.bash"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/make-samples" "$work/in" --traces 120 --seed 3 > /dev/null
mkdir -p "$work/jpeg" "$work/book" "$work/broken"
export QT_QPA_PLATFORM=offscreen

TQ_EVENT_LOG="$work/events.log" "$bin/batch-convert" --jpeg "$work/jpeg" "$work/in/Z0001.ZTX" "$work/in/W0001.WQD" \
  > "$work/jpeg.txt" 2> /dev/null || fail "--jpeg did not convert both files"
grep -q "^converted 2 of 2 in " "$work/jpeg.txt" || fail "unexpected report: $(cat "$work/jpeg.txt")"
# Each converted scan's window is closed again before the next one opens.
[ "$(grep -c '^opened	' "$work/events.log")" = 2 ] || fail "not every scan was opened: $(cat "$work/events.log")"
[ "$(grep '^\(opened\|closed\)	' "$work/events.log" | cut -f1 | tr '\n' ' ')" = "opened closed opened closed " ] \
  || fail "the converted windows were not each closed: $(cat "$work/events.log")"
for f in Z0001_ZTX.jpg Z0001_ZTX.csv W0001_WQD.jpg; do
  [ -s "$work/jpeg/$f" ] || fail "$f missing"
done

"$bin/batch-convert" --workbook "$work/book" "$work/in/Z0001.ZTX" "$work/in/W0001.WQD" > /dev/null 2>&1 \
  || fail "--workbook did not convert both files"
books=("$work"/book/*.xlsx)
[ "${#books[@]}" = 1 ] || fail "expected one workbook, found ${#books[@]}"
unzip -tq "${books[0]}" > /dev/null || fail "the workbook is not a sound package"
[ "$(unzip -Z1 "${books[0]}" | grep -c '^xl/media/')" = 2 ] || fail "the workbook does not hold two pictures"

head -c 40 "$work/in/Z0001.ZTX" > "$work/in/CUT.ZTX"
status=0
"$bin/batch-convert" --jpeg "$work/broken" "$work/in/CUT.ZTX" "$work/in/Z0001.ZTX" > "$work/broken.txt" 2> /dev/null \
  || status=$?
[ "$status" = 1 ] || fail "a file that cannot be opened gave exit status $status"
grep -q "^converted 1 of 2 in " "$work/broken.txt" || fail "unexpected report: $(cat "$work/broken.txt")"

status=0
"$bin/batch-convert" "$work/jpeg" "$work/in/Z0001.ZTX" > /dev/null 2>&1 || status=$?
[ "$status" = 2 ] || fail "a missing output form gave exit status $status"
echo "batch-convert: ok"
