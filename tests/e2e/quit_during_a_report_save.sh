#!/usr/bin/env bash
# End-to-end: the program asked to end (SIGTERM) while the report window saves its
# workbook, the file chosen and the progress window letting events run. The request
# waits for the save: the workbook is the one saved without it, marker tables and all.
# After the signal nobody clicks and no box closes itself: the save's 「保存しました。」
# waits for no click (it goes to the log unshown), and the windows close and the program
# ends cleanly by itself.
#
# The signal is sent while the program is busy with a drop of two large photos that
# lets no events run; the driver's next commands, read with the drop, answer the save
# dialog and press Save, so the signal is seen first by the save's progress window.
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
source "$(dirname "$0")/lib/pictures.bash"

command -v unzip >/dev/null || fail "unzip is not installed"
"$bin/make-samples" "$work/samples" --traces 300 >/dev/null
# Large enough to read for a good part of a second, within what a photo may be.
black_bmp "$work/photo.bmp" 5500 5500
start_xvfb 2400x1400

# Lays the report out (format window, report window, the two scans), then drops the
# photo twice, answers the save dialog with $1 and presses Save, all in one write.
lay_out_and_save() {
  drive trigger menu2_7
  wait_for "^opened	format$" 10 || fail "the format window did not open"
  drive trigger OkCancel_0
  wait_for "^opened	report$" 10 || fail "the report window did not open"
  WAIT=60 drive drop frmExcelForm "$work/samples/W0001.WQD" "$work/samples/Z0001.ZTX"
  printf '%s\n' "$(driver_line drop frmExcelForm "$work/photo.bmp" "$work/photo.bmp")" \
    "$(driver_line files "$1")" "$(driver_line trigger Command1_0)" >> "$work/driver"
}

# Without the signal.
alone="$work/alone.xlsx"
start_program
wait_for "^closed	splash$" 30 || fail "the splash did not close"
lay_out_and_save "$alone"
wait_for "^closed	report$" 60 || fail "the report window did not close after the save"
grep -q "^saved	$alone$" "$work/events.log" || fail "the report was not saved"
stop_program "$prog_pid"

# With the signal, in a fresh program with a fresh log.
quit="$work/quit.xlsx"
: > "$work/driver"
: > "$work/events.log"
# The save's progress window waits before it lets events run, so the signal sent as soon
# as the save dialog has answered comes while the save runs, however fast the machine.
export TQ_TEST_REPORT_SAVE_YIELD_MS=1500
unset TQ_TEST_DISMISS_MS
start_program
wait_for "^closed	splash$" 30 || fail "the splash did not close"
lay_out_and_save "$quit"
wait_for "^dialog	" 120 || fail "the save did not start"
stop_program "$prog_pid" 60
order="$(grep -E "^(dialog|saved|message|message unshown|frame)	|^closed	report$" "$work/events.log" | cut -f1,2 | tr '\t\n' ' ;')"
[[ "$order" == "frame shown;dialog "*";frame close waits;saved $quit;message unshown 保存しました。;closed report;frame closed;" ]] ||
  fail "the request, the save, its message and the closes came as: $order"

for part in xl/worksheets/sheet1.xml xl/sharedStrings.xml; do
  cmp -s <(unzip -p "$alone" "$part") <(unzip -p "$quit" "$part") || fail "$part differs from the save without the signal"
done
for text in ID 平均 Gr0; do
  unzip -p "$quit" xl/sharedStrings.xml | grep -qF "$text" || fail "the workbook lacks \"$text\""
done
echo "e2e quit during a report save: OK"
