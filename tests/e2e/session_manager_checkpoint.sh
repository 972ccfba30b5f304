#!/usr/bin/env bash
# End-to-end: checkpoints of an X session manager's session (xsm), which save the session
# while the user goes on working. Text typed in the open note editor is offered by the
# checkpoint's save question: Yes writes it and the program goes on, the editor still
# open. A checkpoint answered No means "not now": a later end of the session that comes
# without a save step of its own (Shutdown > Immediately) asks again, and its Yes saves.
#
# xsm is driven through its windows (lib/xsm.bash).
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
source "$(dirname "$0")/lib/xsm.bash"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
scan="$work/scans/W0001.WQD"
start_xvfb 1280x800
start_xsm
start_program "$scan"
wait_for "^opened	$scan$" 30 || fail "the scan did not open"

# Waits up to five seconds for the text $1 in the scan's file.
file_holds() {
  local i
  for ((i = 0; i < 50; i++)); do grep -aqF "$1" "$scan" && return 0; sleep 0.1; done
  return 1
}

# A checkpoint while the editor holds typed text that its Save has not handed over.
type_into_note_editor "typed at the checkpoint"
xsm_checkpoint
wait_for "^frame	session save$" 30 || fail "the checkpoint's save step did not reach the program"
answer yes "the checkpoint did not offer the text typed in the open editor"
file_holds "typed at the checkpoint" || fail "the checkpoint's Yes did not write the typed text"
sleep 1
kill -0 "$prog_pid" 2>/dev/null || fail "the program ended at a checkpoint"
# The editor is still open and takes more text.
xdotool type --delay 20 " and after it"
drive trigger frmNote_Command1_0
wait_driven trigger FrmMain_Menu7_2

# A checkpoint answered No, then the end of the session without a save step.
before="$(md5sum < "$scan")"
: > "$work/events.log"
xsm_checkpoint
wait_for "^frame	session save$" 30 || fail "the second checkpoint did not reach the program"
answer no "the second checkpoint did not ask"
sleep 1
kill -0 "$prog_pid" 2>/dev/null || fail "the program ended at a checkpoint answered No"
[ "$(md5sum < "$scan")" = "$before" ] || fail "the file changed although No was answered"
: > "$work/events.log"
xsm_shutdown immediately
answer yes "the end of the session after a checkpoint answered No did not ask"
for ((i = 0; i < 100; i++)); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end with the session"
file_holds "and after it" || fail "the Yes at the end of the session did not save"
echo "e2e session manager checkpoint: OK"
