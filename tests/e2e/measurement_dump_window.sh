#!/usr/bin/env bash
# measurement-dump's window options on the samples of make-samples: detection, the marker
# list with its statistics, the marker picture, the composed picture with the print
# settings' image options, the JPEG with its marker CSV and the per-file workbook; the
# view settings of --set and of --system-data reach the window; usage errors exit 2.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/system_data.bash"
fail() { echo "FAIL: $*" >&2; exit 1; }
# The items of a top-level array of the dump, one a line.
items() { sed -n "/^  \"$1\": \[/,/^  \]/p" | sed '1d;$d'; }
dump() { QT_QPA_PLATFORM=offscreen "$bin/measurement-dump" "$@" 2> "$work/stderr"; }
# Width and height of a PNG, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}'; }
# A copy of the tests' SystemData (its tables name their files below a folder of that
# name) with one key of Default.ini's section [PrintProc] set.
system_data() {
  local dir="$work/$1/SystemData"
  rm -rf "$work/$1"
  mkdir -p "$work/$1"
  cp -r "$TQ_SYSTEM_DATA" "$dir"
  local ini="$dir/Default.ini"
  if grep -qi "^$2=" "$ini"; then
    sed -i "s/^$2=.*/$2=$3\r/I" "$ini"
  elif grep -qi '^\[PrintProc\]' "$ini"; then
    sed -i "/^\[PrintProc\]/I a $2=$3" "$ini"
  else
    printf '[PrintProc]\r\n%s=%s\r\n' "$2" "$3" >> "$ini"
  fi
  echo "$dir"
}

"$bin/make-samples" "$work/s" --traces 300 > /dev/null || fail "make-samples"
mkdir -p "$work/out"

for name in Z0001.ZTX W0001.WQD B0001.TXD; do
  file="$work/s/$name"
  base="${name%.*}_${name##*.}"
  out="$(dump --detect start --list --marker-picture "$work/out/$name.mark.png" --compose "$work/out/$name.png" \
             --export-jpeg "$work/out/$base.jpg" --export-workbook "$work/out/$base.xlsx" "$file")" ||
    fail "$name: exit $? ($(cat "$work/stderr"))"
  for key in '"windowLoaded": true' '"detected": [' '"listOk": true' '"listRows": [' '"statistics": ['; do
    grep -qF -- "$key" <<< "$out" || fail "$name: no $key"
  done
  # The detection found the sample's rebars, and the list shows them below its header.
  rows="$(items listRows <<< "$out" | wc -l)"
  [ "$rows" -ge 2 ] || fail "$name: the list shows no marker"
  statistics="$(items statistics <<< "$out" | wc -l)"
  [ "$statistics" -eq 7 ] || fail "$name: $statistics statistics labels"
  for png in "$work/out/$name.mark.png" "$work/out/$name.png"; do
    [ "$(head -c 4 "$png" | od -An -c | tr -d ' ')" = "211PNG" ] || fail "$png is no PNG"
  done
  [ "$(head -c 2 "$work/out/$base.jpg" | od -An -tx1 | tr -d ' ')" = "ffd8" ] || fail "$name: no JPEG"
  head -c 2 "$work/out/$base.csv" | grep -q '^"' || fail "$name: no marker CSV beside the JPEG"
  grep -q 'xl/media/' <<< "$(unzip -l "$work/out/$base.xlsx")" || fail "$name: the workbook holds no picture"
  # The same window composes the same picture again.
  dump --detect start --compose "$work/out/detected.png" "$file" > /dev/null || fail "$name: compose detected"
  cmp -s "$work/out/detected.png" "$work/out/$name.png" || fail "$name: composing is not repeatable"
done

# M50 detection lists used slots with their group.
detected="$(items detected <<< "$(dump --detect end "$work/s/Z0001.ZTX")")"
grep -qE '^ *\{"group": 0, "slot": 1, "X": [0-9]+, "Y": [0-9]+\},?$' <<< "$detected" || fail "M50 detected slots"
detected="$(items detected <<< "$(dump --detect end "$work/s/W0001.WQD")")"
grep -qE '^ *\[[0-9]+, [0-9]+\],?$' <<< "$detected" || fail "M30 detected pairs"

# The print settings' A-mode option adds the A-scope panel (132 pixels) to the picture.
read -r w1 h1 <<< "$(png_size "$work/out/Z0001.ZTX.png")"
dump --system-data "$(system_data amode AModePrint 0)" --compose "$work/out/amode.png" "$work/s/Z0001.ZTX" > /dev/null ||
  fail "compose with the A-scope"
read -r w2 h2 <<< "$(png_size "$work/out/amode.png")"
[ "$w2" -eq $((w1 + 132)) ] && [ "$h2" -eq "$h1" ] || fail "A-scope panel: ${w1}x$h1 -> ${w2}x$h2"

# --set reaches the window: a time axis lists times; a permittivity outside the depth
# table stops the list (its result 0).
out="$(dump --detect start --set Er=0 --list "$work/s/W0001.WQD")" || fail "--set Er=0"
header="$(items listRows <<< "$out")"
grep -qF '(ns)' <<< "${header%%$'\n'*}" || fail "time axis not listed"
set +e
out="$(dump --detect start --set Er=25 --list "$work/s/W0001.WQD")"
set -e
grep -qF '"listOk": false' <<< "$out" || fail "a depth outside the table does not fail the list"

# A disk that fills up (the file-size limit stands in for it, for any user): neither
# picture is left half written, and an older one stays as it was.
mkdir -p "$work/full"
printf 'older' > "$work/full/compose.png"
set +e
(trap '' XFSZ; ulimit -f 4; dump --marker-picture "$work/full/mark.png" --compose "$work/full/compose.png" \
   "$work/s/W0001.WQD" > /dev/null); rc=$?
set -e
[ "$rc" -ne 0 ] || fail "full disk: the pictures were written"
[ "$(cat "$work/full/compose.png")" = older ] || fail "full disk: the older picture changed"
[ "$(ls -A "$work/full")" = compose.png ] || fail "full disk: files left: $(ls -A "$work/full")"

for args in "--detect middle" "--compose $work/out/x.jpg" "--export-jpeg $work/out/x.png" \
             "--export-workbook $work/out/.xlsx" "--marker-picture"; do
  set +e
  # shellcheck disable=SC2086
  dump $args "$work/s/W0001.WQD" > /dev/null; rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "usage '$args': exit $rc"
done
echo "measurement-dump window options: all checks passed"
