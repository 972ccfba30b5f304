#!/usr/bin/env bash
# End-to-end: the program asked to end (SIGTERM) while a data window converts every open
# window (its File menu, item 9), one window holding a note saved from the editor but not
# yet to its file. After the signal nobody clicks and no box closes itself: the run
# finishes, its closing message 「保存しました。」 waits for no click (it goes to the log
# unshown), the save question comes by itself, and its Yes (the script's only key after
# the signal) writes the note; the program ends with status 0.
#
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
command -v xdotool >/dev/null || fail "xdotool is not installed"

"$bin/make-samples" "$work/scans" --traces 8000 >/dev/null
scans=()
for i in 1 2 3 4 5 6; do
  [ "$i" = 1 ] || cp "$work/scans/W0001.WQD" "$work/scans/W000$i.WQD"
  scans+=("$work/scans/W000$i.WQD")
done
mkdir -p "$work/out"
start_xvfb 1280x800
unset TQ_TEST_DISMISS_MS
start_program "${scans[@]}"
for scan in "${scans[@]}"; do wait_for "^opened	$scan$" 120 || fail "$scan did not open"; done
before="$(cat "${scans[@]}" | md5sum)"

# A note typed into the active window's editor and handed to the window by its Save.
type_into_note_editor " signal"
drive trigger frmNote_Command1_0
wait_driven trigger FrmMain_Menu7_2

# Convert all into a folder of its own; the signal while the run goes on.
post trigger FrmMain_menu2_9
drive files "$work/out"
drive trigger Drive1
drive trigger cmd1_0
sleep 0.5
kill -s TERM "$prog_pid"
question="変更されています。保存しますか？"
wait_for "^message	$question$" 180 || fail "the save question did not come by itself"
order="$(grep -E "^(frame	close waits|message unshown	|message	)" "$work/events.log" | cut -f1,2 | tr '\t\n' ' ;')"
[ "$order" = "frame close waits;message unshown 保存しました。;message $question;" ] ||
  fail "the request, the run's message and the question came as: $order"
[ "$(ls "$work/out" | grep -cE '^W000[1-6]_WQD\.')" = 6 ] || fail "the run did not convert every window: $(ls "$work/out")"
sleep 0.5
xdotool key Return
ends_cleanly "$prog_pid" 30 "after the question's Yes"
[ "$(grep -cF "signal" "${scans[@]}" | grep -c ':1$')" = 1 ] || fail "the note was not written to its scan"
[ "$(grep -c "^message	" "$work/events.log")" = 1 ] || fail "more than the one question was shown: $(grep "^message" "$work/events.log")"
echo "e2e quit during convert all: OK"
