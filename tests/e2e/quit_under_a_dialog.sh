#!/usr/bin/env bash
# End-to-end: the program asked to end (SIGTERM) while a data window's settings dialog,
# opened from that window's menu, is open: the dialog closes, then the windows, and the
# program ends cleanly instead of deleting the window under its own menu command.
#
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
start_xvfb 1280x800
start_program "$work/scans/Z0001.ZTX"
wait_for "^opened	$work/scans/Z0001\.ZTX$" 30 || fail "the scan did not open"
# The dialog is modal: the trigger returns only when it closes.
post trigger FrmMain_Menu7_0
for ((i = 0; i < 50; i++)); do
  [ "$(driver_count "$(driver_line trigger FrmMain_Menu7_0)")" -gt 0 ] && fail "the settings dialog did not stay open"
  sleep 0.1
done
stop_program "$prog_pid"
grep -q "^closed	$work/scans/Z0001\.ZTX$" "$work/events.log" || fail "the data window was not closed"
echo "e2e quit under a dialog: OK"
