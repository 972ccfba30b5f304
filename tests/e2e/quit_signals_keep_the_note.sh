#!/usr/bin/env bash
# End-to-end: a note typed into the note editor survives the signals that end a program
# from outside. SIGHUP (the terminal that started the program closed) asks the save
# question as SIGTERM does; SIGTERM followed at once by SIGHUP (a login session's scope
# stopping) asks it once, the second signal joining the first instead of ending the
# program under its question. The question's default answer (Yes) writes the note.
#
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
command -v xdotool >/dev/null || fail "xdotool is not installed"

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
start_xvfb 1280x800
question="変更されています。保存しますか？"

# $1: the case's name (typed into the note), then the signals, in order.
run_case() {
  local name="$1" scan="$work/scans/$1.WQD" sig i status
  shift
  cp "$work/scans/W0001.WQD" "$scan"
  : > "$work/driver"
  : > "$work/events.log"
  start_program "$scan"
  wait_for "^opened	$scan$" 30 || fail "$name: the scan did not open"
  post trigger FrmMain_Menu7_2
  for ((i = 0; i < 50; i++)); do xdotool search --name "note|メモ|コメント|$name" >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.5
  xdotool type --delay 20 "typed $name"
  sleep 0.3
  for sig in "$@"; do kill -s "$sig" "$prog_pid"; done
  ends_cleanly "$prog_pid" 10 "($name)"
  [ "$(grep -cxF "message	$question" "$work/events.log")" -eq 1 ] || fail "$name: the save question did not come once"
  grep -aqF "typed $name" "$scan" || fail "$name: the typed note was not written"
}

run_case HUP HUP
run_case TERMHUP TERM HUP
echo "e2e quit signals keep the note: OK"
