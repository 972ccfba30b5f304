#!/usr/bin/env bash
# End-to-end: the report builder in the real program under Xvfb. The frame's Report item
# opens the format window; its OK opens the report window; two photos and two
# measurement files (both models) are dropped on it; a third file is picked for a data
# slot through a data window; the report is saved and the workbook read back.
#
# The program's test hooks: TQ_EVENT_LOG (message boxes, opened and closed windows, the
# driver's commands as lines of a log file), TQ_TEST_DISMISS_MS (message boxes close
# themselves), TQ_INSTANCE_NAME (a single-instance channel of this test's own) and
# TQ_TEST_DRIVER (a file of commands run on the program's windows, see test_driver.h).
# Set E2E_SHOTS=DIR to keep pictures of the report window.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
source "$(dirname "$0")/lib/pictures.bash"

command -v unzip >/dev/null || fail "unzip is not installed"
"$bin/make-samples" "$work/samples" --traces 300 >/dev/null
bmp "$work/samples/photo1.bmp" 48 64
bmp "$work/samples/photo2.BMP" 64 48
out="$work/out/report.xlsx"
mkdir -p "$work/out"

start_xvfb 2400x1400
start_program

# The frame's Report item: the format window; its OK: the report window.
drive trigger menu2_7
wait_for "^opened	format$" 10 || fail "the format window did not open"
drive trigger OkCancel_0
wait_for "^opened	report$" 10 || fail "the report window did not open"

# Two photos and two measurement files (M30 and M50) dropped on the report.
drive drop frmExcelForm "$work/samples/photo1.bmp" "$work/samples/photo2.BMP" \
  "$work/samples/W0001.WQD" "$work/samples/Z0001.ZTX"
# A third file picked for data slot 2 (on the next pages) through the open dialog of its
# data window.
drive trigger Command1_3
drive files "$work/samples/B0001.TXD"
drive press Picture2_2 left
grep -q "^message	" "$work/events.log" && fail "a message was shown while filling the report"
if [ -n "${E2E_SHOTS:-}" ]; then
  mkdir -p "$E2E_SHOTS"
  drive grab frmExcelForm "$E2E_SHOTS/report-window.png"
fi

# Save.
drive files "$out"
WAIT=60 drive trigger Command1_0
wait_for "^saved	${out//./\\.}$" 5 || fail "the report was not saved"
wait_for "^closed	report$" 10 || fail "the report window did not close after the save"
[ -s "$out" ] || fail "no workbook"

# The workbook: the header texts the deliveries wrote, the titles, the pictures.
unzip -p "$out" xl/sharedStrings.xml > "$work/strings.xml" || fail "the workbook has no texts"
for text in "W0001.WQD" "Z0001.ZTX" "B0001.TXD" "使用機器：QTZ-M50" "測定日：" "写真タイトル"; do
  grep -qF "$text" "$work/strings.xml" || fail "the workbook lacks \"$text\""
done
pictures=$(unzip -l "$out" | grep -c "xl/media/" || true)
# Two photos and ten data items in use (three delivered, seven empty holders).
[ "$pictures" -ge 5 ] || fail "the workbook holds $pictures pictures"
unzip -p "$out" xl/worksheets/sheet1.xml | grep -q "<mergeCell " || fail "no merged blocks"
unzip -p "$out" xl/worksheets/sheet1.xml | grep -q 'orientation="landscape"' || fail "not landscape"

stop_program "$prog_pid"
echo "e2e report: OK"
