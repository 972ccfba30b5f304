#!/usr/bin/env bash
# measurement-dump on the samples of make-samples: every format reads, the JSON carries
# its keys, cells outside a matrix are null, usage errors exit 2, failures (a save that
# writes nothing among them) exit 1, and a WQD read and saved again is byte-identical,
# also when its date text is no date.
set -euo pipefail
bin="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/lib/system_data.bash"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/make-samples" "$work/s" --traces 300 > /dev/null || fail "make-samples"

declare -A types=([Z0001.ZTX]=10 [Z0002.ZTX]=9 [B0001.TXD]=8 [T0001.TXD]=8 [W0001.WQD]=7 [M0001.001]=6 [T0001.002]=6)
for name in "${!types[@]}"; do
  out="$("$bin/measurement-dump" --cell raw768M50:1:0 --cell raw512M30:99999:1 "$work/s/$name")" ||
    fail "$name: exit $?"
  for key in '"ok": true' "\"fileType\": ${types[$name]}" '"stage": ""' '"traceCapacity"' '"dataInfo"' \
             '"markersM30"' '"markersM50"' '"TraceCount": 300' '["raw512M30", 99999, 1, null]'; do
    grep -qF -- "$key" <<< "$out" || fail "$name: no $key"
  done
done

out="$("$bin/measurement-dump" --save-wqd "$work/again.wqd" "$work/s/W0001.WQD")" || fail "save-wqd"
grep -qF '"saved": true' <<< "$out" || fail "save-wqd not saved"
cmp -s "$work/again.wqd" "$work/s/W0001.WQD" || fail "WQD round trip differs"

# A date text that is no date is read and saved back as it stands.
"$bin/make-samples" "$work/u" --traces 50 --date "2024/13/45" > /dev/null || fail "make-samples --date"
out="$("$bin/measurement-dump" --save-wqd "$work/u-again.wqd" "$work/u/W0001.WQD")" || fail "undated save-wqd"
grep -qF '"Date": "2024/13/45"' <<< "$out" || fail "undated WQD: date not kept"
cmp -s "$work/u-again.wqd" "$work/u/W0001.WQD" || fail "undated WQD round trip differs"
for name in M0001.001 T0001.002 B0001.TXD T0001.TXD Z0001.ZTX; do
  out="$("$bin/measurement-dump" "$work/u/$name")" || fail "undated $name: exit $?"
  grep -qE '"Date": "2024/13/45 *"' <<< "$out" || fail "undated $name: date not kept"
done

out="$("$bin/measurement-dump" --save-ztx "$work/conv.ztx" "$work/s/B0001.TXD")" || fail "save-ztx"
grep -qF '"saved": true' <<< "$out" || fail "save-ztx not saved"
grep -qF '"fileType": 9' <<< "$("$bin/measurement-dump" "$work/conv.ztx")" || fail "TXD saved as ZTX is not type 9"

# A save that writes nothing (no such folder, a format the file cannot be saved in) exits
# 1, says "saved": false and names the file on stderr.
for case in "--save-wqd|$work/no-folder/x.wqd|W0001.WQD" "--save-wqd|$work/m50.wqd|Z0001.ZTX" \
            "--save-ztx|$work/m30.ztx|W0001.WQD"; do
  IFS='|' read -r option target name <<< "$case"
  set +e
  out="$("$bin/measurement-dump" "$option" "$target" "$work/s/$name" 2> "$work/stderr")"; rc=$?
  set -e
  [ "$rc" -eq 1 ] || fail "$option $name: exit $rc"
  grep -qF '"saved": false' <<< "$out" || fail "$option $name: not \"saved\": false"
  grep -qF "$target" "$work/stderr" || fail "$option $name: stderr does not name $target"
  [ ! -e "$target" ] || fail "$option $name: $target written"
done

printf 'x' > "$work/b0001.TXD"
set +e
out="$("$bin/measurement-dump" "$work/b0001.TXD")"; rc=$?
set -e
[ "$rc" -eq 1 ] || fail "bad TXD name: exit $rc"
grep -qF '"stage": "  FType001"' <<< "$out" || fail "bad TXD name: no stage"

for args in "" "--cell nomatrix:1:1 $work/s/W0001.WQD" "--cell raw768M50:x:1 $work/s/W0001.WQD" "--frob x" "a b"; do
  set +e
  # shellcheck disable=SC2086
  "$bin/measurement-dump" $args > /dev/null 2>&1; rc=$?
  set -e
  [ "$rc" -eq 2 ] || fail "usage '$args': exit $rc"
done
echo "measurement-dump: all checks passed"
