#!/usr/bin/env bash
# End-to-end: the program asked to end (SIGTERM) while one of a command's own boxes is
# open, a data window whose note was changed in the editor (not yet saved to its file)
# open beside it. After the signal nobody clicks and no box closes itself: the open box
# closes, it and every later prompt of the command go to standard error and to the log
# unshown, and the save question comes by itself. Its Cancel keeps the program, which
# then shows each message that only told something, once and in order, each waiting for
# its click. A second request while the first of them is open asks again; after that
# Cancel the messages are all still shown. The last request's Yes saves and ends.
#
# The commands, each the first time the log shows a box of theirs:
#   convert all into a folder where no workbook can be written (a folder in its place);
#   the JPEG export's question whether to overwrite the marker CSV (it takes No: the old
#   CSV stays as it was);
#   convert files of a good, a cut-off and a good scan.
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
command -v xdotool >/dev/null || fail "xdotool is not installed"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
question="変更されています。保存しますか？"
mkdir -p "$work/open" "$work/src" "$work/out"
for name in EDIT W0002 W0003 W0004; do cp "$work/scans/W0001.WQD" "$work/open/$name.WQD"; done
cp "$work/scans/W0001.WQD" "$work/src/A.WQD"
head -c 3000 "$work/scans/W0001.WQD" > "$work/src/B.WQD"
cp "$work/scans/W0001.WQD" "$work/src/C.WQD"
start_xvfb 1280x800
unset TQ_TEST_DISMISS_MS

# Starts the program on the scans $@ and EDIT.WQD; the note of one of them is changed in
# the editor and handed to its window.
start_with_a_changed_note() {
  : > "$work/driver"
  : > "$work/events.log"
  start_program "$@" "$work/open/EDIT.WQD"
  local scan
  for scan in "$@" "$work/open/EDIT.WQD"; do wait_for "^opened	$scan$" 60 || fail "$scan did not open"; done
  type_into_note_editor " signal"
  drive trigger frmNote_Command1_0
  wait_driven trigger FrmMain_Menu7_2
}

# The boxes shown from line $1 of the log on, each by its first line.
boxes_from() { tail -n +"$1" "$work/events.log" | grep "^message	" | cut -f2 | sed 's/\\n.*//' || true; }
log_lines() { wc -l < "$work/events.log"; }

# Waits until box $1 (its first line) is shown as the next box from line $2 of the log
# on, and stays the only one for a while: it waits for its click.
next_box_waits() {
  local want="$1" from="$2" i shown
  for ((i = 0; i < 300; i++)); do
    shown="$(boxes_from "$from")"
    [ -n "$shown" ] && break
    sleep 0.1
  done
  sleep 1
  shown="$(boxes_from "$from")"
  [ "$shown" = "$want" ] || fail "the box \"$want\" was to be shown alone; shown: $shown"
}

# Ends the program: a request, its question answered Yes (the note saved); status 0.
end_with_yes() {
  local from
  from=$(($(log_lines) + 1))
  kill -s TERM "$prog_pid"
  next_box_waits "$question" "$from"
  xdotool key Return
  ends_cleanly "$prog_pid" 30 "after the question's Yes"
  [ "$(grep -lF " signal" "$work/open/"*.WQD | wc -l)" = 1 ] || fail "the note was not saved"
  for name in EDIT W0002 W0003 W0004; do cp "$work/scans/W0001.WQD" "$work/open/$name.WQD"; done
}

# The signal once the box $1 (a pattern of its first line) is shown; then the command's
# prompts $2 (lines "box first line<TAB>standard error line as a pattern", the closed box first) go
# unshown, the question comes by itself, and its Cancels show the kept boxes $3 (first
# lines, in order) as said above.
signal_inside_the_box() {
  local first="$1" prompts="$2" kept="$3" line box err from expected="" want k
  wait_for "^message	$first" 120 || fail "the command did not show \"$first\""
  sleep 0.3
  from=$(($(log_lines) + 1))
  kill -s TERM "$prog_pid"
  wait_for "^message	$question$" 120 || fail "the save question did not come by itself"
  while IFS=$'\t' read -r box err; do
    expected+="message unshown $box;"
    [ "$(grep -cxE -- "$err" "$work/prog.err")" = 1 ] || fail "not once on standard error: $err (it holds: $(cat "$work/prog.err"))"
  done <<< "$prompts"
  line="$(tail -n +"$from" "$work/events.log" | grep -E "^message( unshown)?	" | cut -f1,2 | sed 's/\\n.*//' | tr '\t\n' ' ;')"
  [ "$line" = "${expected}message $question;" ] || fail "after the signal came: $line"

  # The first Cancel, a second request while the first kept box is open, Cancel again.
  for want in first second; do
    from=$(($(log_lines) + 1))
    xdotool key Escape
    k=0
    while IFS= read -r box; do
      next_box_waits "$box" "$from"
      from=$(($(log_lines) + 1))
      if [ "$want" = first ]; then
        kill -s TERM "$prog_pid"
        next_box_waits "$question" "$from"
        continue 2
      fi
      xdotool key Return
      k=$((k + 1))
    done <<< "$kept"
  done
  sleep 1
  [ -z "$(boxes_from "$from")" ] || fail "more boxes after the kept ones: $(boxes_from "$from")"
  kill -0 "$prog_pid" 2>/dev/null || fail "the program ended after the Cancel"
}

excel_failed="エクセル保存に失敗しました。"
# Convert all: no workbook can be written where a folder stands in its place.
start_with_a_changed_note "$work/open/W0002.WQD" "$work/open/W0003.WQD" "$work/open/W0004.WQD"
for name in EDIT W0002 W0003 W0004; do mkdir -p "$work/out/${name}_WQD.xlsx"; done
post trigger FrmMain_menu2_9
drive files "$work/out"
drive trigger Drive1
drive trigger cmd1_0
signal_inside_the_box "$excel_failed" \
  "$excel_failed	Tessaline: $excel_failed
保存に失敗しました。	$work/open/[A-Z0-9]+\.WQD: 保存に失敗しました。" \
  "$excel_failed
保存に失敗しました。"
end_with_yes
rm -rf "$work/out"/*
: > "$work/prog.err"

# The JPEG export onto a marker CSV that exists.
start_with_a_changed_note
echo old > "$work/out/EDIT_WQD.csv"
post trigger FrmMain_menu2_4
wait_for "^driver	trigger	FrmMain_menu2_4$" 10 || fail "the JPEG dialog did not open"
drive trigger Option1_8
drive files "$work/out/EDIT_WQD.jpg"
post trigger Command2_0
csv_question="$work/out/EDIT_WQD.csv のマーカCSVファイルは既に存在します。"
signal_inside_the_box "$csv_question" \
  "$csv_question	Save JPEG【EDIT.WQD】: $csv_question
処理に失敗しました。	$work/open/EDIT.WQD: 処理に失敗しました。" \
  "処理に失敗しました。"
[ "$(cat "$work/out/EDIT_WQD.csv")" = old ] || fail "the marker CSV was overwritten"
end_with_yes
rm -rf "$work/out"/*
: > "$work/prog.err"

# Convert files: the cut-off scan cannot be opened; the run goes on with the next.
start_with_a_changed_note
post trigger menu2_9
drive files "$work/src"
drive trigger Drive1
drive files "$work/out"
drive trigger Drive2
drive trigger Command2
post trigger Command1_0
signal_inside_the_box "ファイルを開けませんでした。" \
  "ファイルを開けませんでした。	$work/src/B.WQD: ファイルを開けませんでした。
保存に失敗しました。	B.WQD: 保存に失敗しました。
保存しました。	Tessaline: 保存しました。" \
  "ファイルを開けませんでした。
保存に失敗しました。
保存しました。"
[ -f "$work/out/A_WQD.xlsx" ] && [ -f "$work/out/C_WQD.xlsx" ] || fail "the run did not convert the good scans: $(ls "$work/out")"
end_with_yes
echo "e2e quit inside a command's box: OK"
