#!/usr/bin/env bash
# End-to-end: the frame's menu bar from the keyboard, with real key presses (xdotool)
# on the program under Xvfb. With no scan open F10 and Alt select the first menu, shown
# highlighted, Esc leaves the bar, and Alt+F opens the File menu; with a scan open F10
# does the same on the data window's menus. Ctrl+F4 closes the active data window. The
# test driver refuses a "trigger" of a name that is no button or action (the frame's).
#
# The program's test hooks: see report_builder.sh; the driver's "menubar" command logs
# which menu of the frame's bar is selected and whether it is open, its "grab" saves a
# picture of the bar. Set E2E_SHOTS=DIR to keep pictures of the frame.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
command -v xdotool >/dev/null || fail "xdotool is not installed"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
start_xvfb 1280x800
start_program
wait_for "^closed	splash$" 20 || fail "the splash did not close"
# The frame gets the keyboard as a desktop gives it to the window just started.
frame_window=$(timeout 10 xdotool search --sync --onlyvisible --pid "$prog_pid" | head -n1)
[ -n "$frame_window" ] || fail "no window of the program"
timeout 10 xdotool windowfocus --sync "$frame_window" || fail "the frame did not take the keyboard"

# Presses the keys ($1, xdotool's names) and waits until the frame's bar is in state $2
# ("<selected menu, -1 none> <open|closed>").
keys_give() {
  local keys="$1" want="$2" i state=""
  timeout 5 xdotool key --delay 50 $keys || fail "xdotool could not press $keys"
  for ((i = 0; i < 30; i++)); do
    drive menubar
    state=$(grep "^menubar	" "$work/events.log" | tail -n1 | cut -f2- | tr '\t' ' ')
    [ "$state" = "$want" ] && return 0
    sleep 0.1
  done
  fail "after $keys the menu bar is \"$state\", not \"$want\""
}

# F10 selects the first menu of the bar visibly ($1: a name for the pictures).
f10_highlights() {
  drive grab FrmMDI_MenuBar "$work/bar-$1-before.png"
  keys_give F10 "0 closed"
  drive grab FrmMDI_MenuBar "$work/bar-$1-f10.png"
  [ -n "${E2E_SHOTS:-}" ] && drive grab frame "$E2E_SHOTS/frame-$1-f10.png"
  cmp -s "$work/bar-$1-before.png" "$work/bar-$1-f10.png" && fail "F10 ($1): the selected menu is not shown"
  keys_give Escape "-1 closed"
  drive grab FrmMDI_MenuBar "$work/bar-$1-after.png"
  cmp -s "$work/bar-$1-before.png" "$work/bar-$1-after.png" || fail "Esc ($1): the bar does not look as before"
}

[ -n "${E2E_SHOTS:-}" ] && mkdir -p "$E2E_SHOTS"
# No scan open: the keys reach the frame itself.
f10_highlights frame
keys_give alt "0 closed"
keys_give Escape "-1 closed"
keys_give alt+f "0 open"
keys_give "Escape Escape" "-1 closed"

# A scan open: its window's menus are on the bar.
drive files "$work/scans/Z0001.ZTX"
drive trigger menu2_1
wait_for "^opened	$work/scans/Z0001.ZTX$" 30 || fail "the scan did not open"
f10_highlights scan
# A line that names no button or action is refused, and the program goes on.
drive_fails trigger frame
drive_fails trigger noSuchObject
kill -0 "$prog_pid" 2>/dev/null || fail "the program ended after a refused driver line"
keys_give alt+f "0 open"
keys_give "Escape Escape" "-1 closed"
grep -q "^message	" "$work/events.log" && fail "a message was shown"

# Ctrl+F4 closes the active data window (the one opened last), then the other.
drive files "$work/scans/W0001.WQD"
drive trigger menu2_1
wait_for "^opened	$work/scans/W0001.WQD$" 30 || fail "the second scan did not open"
timeout 5 xdotool key ctrl+F4 || fail "xdotool could not press ctrl+F4"
wait_for "^closed	$work/scans/W0001.WQD$" 10 || fail "Ctrl+F4 did not close the active data window"
grep -q "^closed	$work/scans/Z0001.ZTX$" "$work/events.log" && fail "Ctrl+F4 closed the other window too"
timeout 5 xdotool key ctrl+F4 || fail "xdotool could not press ctrl+F4"
wait_for "^closed	$work/scans/Z0001.ZTX$" 10 || fail "Ctrl+F4 did not close the last data window"
grep -q "^message	" "$work/events.log" && fail "a message was shown"

stop_program "$prog_pid"
echo "e2e frame keyboard: OK"
