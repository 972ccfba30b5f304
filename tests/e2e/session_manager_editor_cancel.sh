#!/usr/bin/env bash
# End-to-end: a checkpoint of an X session manager's session (xsm) while the note or
# comment editor holds typed text. The checkpoint's save question offers the text; answered
# No or Cancel, the window is left as it was, so that the editor's Cancel then discards the
# typing: the program, ended with SIGTERM, asks nothing and ends with status 0, its file
# untouched. No message box closes itself here: a question that came would be left
# standing, and the program would not end.
#
# xsm is driven through its windows (lib/xsm.bash).
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
source "$(dirname "$0")/lib/xsm.bash"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
start_xvfb 1280x800
start_xsm
[ -z "${TQ_TEST_DISMISS_MS:-}" ] || fail "message boxes would close themselves"

# One run of the program on the scan $1: the text $3 typed into its editor, a checkpoint
# answered $2, the editor's Cancel, then SIGTERM.
checkpoint_then_cancel() {
  local scan="$1" reply="$2" typed="$3" before
  before="$(md5sum < "$scan")"
  : > "$work/events.log"
  : > "$work/driver"
  start_program "$scan"
  wait_for "^opened	$scan$" 30 || fail "the scan did not open"
  # The note box, or for a ZTX file the company box, has the focus as the editor opens.
  type_into_note_editor "$typed"
  xsm_checkpoint
  wait_for "^frame	session save$" 30 || fail "the checkpoint's save step did not reach the program ($reply)"
  answer "$reply" "the checkpoint did not offer the text typed in the open editor ($reply)"
  sleep 2
  [ "$reply" = cancel ] && xsm_close_save_failure
  kill -0 "$prog_pid" 2>/dev/null || fail "the program ended at a checkpoint answered $reply"
  [ "$(grep -c "^message	" "$work/events.log")" -eq 1 ] || fail "the checkpoint asked more than once ($reply)"
  drive trigger frmNote_Command1_1
  wait_driven trigger FrmMain_Menu7_2
  sleep 0.5
  : > "$work/events.log"
  stop_program "$prog_pid" 30
  grep -q "^message	" "$work/events.log" && fail "a question came after the editor's Cancel ($reply)"
  grep -q "^closed	$scan$" "$work/events.log" || fail "the window was not closed ($reply)"
  [ "$(md5sum < "$scan")" = "$before" ] || fail "the file changed ($reply)"
  grep -aqF "$typed" "$scan" && fail "the cancelled text reached the file ($reply)"
  return 0
}

checkpoint_then_cancel "$work/scans/W0001.WQD" no " CKPT"
checkpoint_then_cancel "$work/scans/W0001.WQD" cancel " CKPT"
checkpoint_then_cancel "$work/scans/Z0001.ZTX" no "CKPTZ"
checkpoint_then_cancel "$work/scans/Z0001.ZTX" cancel "CKPTZ"
echo "e2e session manager editor cancel: OK"
