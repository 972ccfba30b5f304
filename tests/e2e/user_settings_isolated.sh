#!/usr/bin/env bash
# The tests and the tools pass whatever the user has set in the program's own
# SystemData: build/bin/SystemData/Default.ini is shown switched to English with other
# settings changed as a user would, in a private view (a mount namespace of this script's
# own; where none can be made, in a copy of the programs), never written. A tool started
# without the tests' SystemData shows those settings; started as the end-to-end scripts
# start it (TQ_SYSTEM_DATA, a copy of build/tests/SystemData) it answers as before; every
# test program, started as CTest starts it, passes.
source "$(dirname "$0")/lib/program.bash"
export QT_QPA_PLATFORM=offscreen

export user_ini="$work/Default.ini" work
cp "$bin/SystemData/Default.ini" "$user_ini"
for setting in Tab=3 Language=EN SensitivityM30=2 SensitivityM50=2 DirectionM30=1 DirectionM50=1 \
  GradationSystemM30=2 GradationSystemM50=2 Unit=1 UnitM50=1 AModePrint=0 CrossCursorPrint=0 \
  PrintingForm=0 MarkerFontSize=20; do
  key="${setting%%=*}"
  grep -q "^$key=" "$user_ini" || fail "Default.ini has no $key"
  sed -i "s/^$key=.*/$setting/" "$user_ini"
done
cmp -s "$user_ini" "$bin/SystemData/Default.ini" && fail "the user's Default.ini was not changed"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
dump() { "$1/measurement-dump" --list "$work/scans/Z0001.ZTX" 2>/dev/null; }
dump "$bin" > "$work/private.json" || fail "measurement-dump failed"

# The checks on the programs in $1, whose SystemData/Default.ini is the user's.
check() {
  local programs="$1" tests
  cmp -s "$programs/SystemData/Default.ini" "$user_ini" || fail "the user's settings are not in place"
  dump "$programs" > "$work/scripts.json" || fail "measurement-dump failed"
  cmp -s "$work/private.json" "$work/scripts.json" || fail "the tool read the user's settings"
  (unset TQ_SYSTEM_DATA && dump "$programs") > "$work/user.json" || fail "measurement-dump with the user's settings failed"
  cmp -s "$work/private.json" "$work/user.json" && fail "the user's settings change nothing: the check proves nothing"
  # Every test program, four at a time, the largest first, without the scripts' TQ_SYSTEM_DATA.
  tests=$(cd "$programs" && ls -S test_* 2>/dev/null) || true
  [ -n "$tests" ] || fail "no test programs in $programs (build the tests first)"
  printf '%s\n' $tests | timeout 300 env -u TQ_SYSTEM_DATA xargs -P 4 -I{} sh -c \
    '"$0/{}" --gtest_brief=1 > "$1/{}.out" 2>&1 || { echo "FAIL: {}" >&2; tail -n 30 "$1/{}.out" >&2; exit 1; }' \
    "$programs" "$work" || fail "a test program failed with the user's settings"
}

namespace=(unshare -m --propagation private)
[ "$(id -u)" = 0 ] || namespace=(unshare -rm --propagation private)
if "${namespace[@]}" true 2>/dev/null; then
  "${namespace[@]}" bash -c "set -euo pipefail; $(declare -f fail dump check)
    mount --bind \"\$user_ini\" \"\$1/SystemData/Default.ini\"
    check \"\$1\"" _ "$bin"
else
  # No namespace: a copy of the programs (hard links where the file system allows) with a
  # SystemData of its own.
  copy="$work/bin"
  cp -al "$bin" "$copy" 2>/dev/null || { rm -rf "$copy"; cp -a "$bin" "$copy"; }
  rm -rf "$copy/SystemData"
  cp -r "$bin/SystemData" "$copy/SystemData"
  cp "$user_ini" "$copy/SystemData/Default.ini"
  check "$copy"
fi
cmp -s "$user_ini" "$bin/SystemData/Default.ini" && fail "the real Default.ini was changed"
echo "e2e user settings isolated: OK"
