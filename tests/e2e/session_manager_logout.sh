#!/usr/bin/env bash
# End-to-end: a logout through an X session manager (xsm) with a data window whose note
# was changed. The session manager's save step asks the window's save question: Cancel
# stops the logout and the program keeps running; No lets the logout go on, and the end
# of the session then closes the program without asking again, the file unchanged.
#
# xsm is driven through its windows (lib/xsm.bash).
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
source "$(dirname "$0")/lib/xsm.bash"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
scan="$work/scans/W0001.WQD"
before="$(md5sum < "$scan")"
start_xvfb 1280x800
start_xsm

start_program "$scan"
wait_for "^opened	$scan$" 30 || fail "the scan did not open"
# The note, typed into the editor and kept with its Save (the window is then modified).
type_into_note_editor "typed before the logout"
drive trigger frmNote_Command1_0
wait_driven trigger FrmMain_Menu7_2

xsm_shutdown checkpoint
wait_for "^frame	session save$" 30 || fail "the session's save step did not reach the program"
answer cancel "no save question at the session's save step"
sleep 2
# xsm lists the program as one that did not save, and keeps the session.
xsm_close_save_failure
kill -0 "$prog_pid" 2>/dev/null || fail "the program ended although the logout was cancelled"
grep -q "^closed	$scan$" "$work/events.log" && fail "the window closed although the logout was cancelled"

: > "$work/events.log"
xsm_shutdown checkpoint
wait_for "^frame	session save$" 30 || fail "the second save step did not reach the program"
answer no "no save question at the second save step"
for ((i = 0; i < 100; i++)); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end with the session"
[ "$(grep -c "^message	" "$work/events.log")" -eq 1 ] || fail "the end of the session asked again"
grep -q "^closed	$scan$" "$work/events.log" || fail "the window was not closed"
[ "$(md5sum < "$scan")" = "$before" ] || fail "the file changed although No was answered"
echo "e2e session manager logout: OK"
