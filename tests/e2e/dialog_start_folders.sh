#!/usr/bin/env bash
# End-to-end: where the program's file and folder dialogs start, driven in the real
# program under Xvfb, started from a working folder that holds no scan (and a home folder
# of the test's own) with the scan's path relative to it: the window keeps the full path.
# Save as and Save JPEG start in the scan's folder, convert all's
# folder choice too; convert files, the report's save and its data pick start in the
# folder last chosen; none starts in the working folder, and nothing is written there.
#
# The program's test hooks: see report_builder.sh; every dialog logs "dialog\t<the path
# it starts at>" to the event log.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"

scans="$work/scans"
"$bin/make-samples" "$scans" --traces 120 >/dev/null
mkdir -p "$work/cwd" "$work/home" "$work/all" "$work/files"
export HOME="$work/home"

# Waits for the next dialog after the $1-th and checks that it starts at a path matching
# the pattern $2 (a grep -E pattern, anchored).
dialogs_seen() { grep -c "^dialog	" "$work/events.log" || true; }
starts_at() {
  local before="$1" want="$2" i start
  for ((i = 0; i < 100; i++)); do
    (( $(dialogs_seen) > before )) && break
    sleep 0.1
  done
  start=$(grep "^dialog	" "$work/events.log" | sed -n "$((before + 1))p" | cut -f2-)
  [ -n "$start" ] || fail "no dialog shown ($3)"
  [[ "$start" =~ ^$want$ ]] || fail "$3 starts at \"$start\""
}

start_xvfb 1600x1000
cd "$work/cwd"
start_program ../scans/Z0001.ZTX
wait_for "^opened	$scans/Z0001\.ZTX$" 30 || fail "the scan did not open"

# Save as: the scan's folder with the suggested name (cancelled).
n=$(dialogs_seen)
drive files
drive trigger FrmMain_menu2_3
starts_at "$n" "$scans/[^/]+" "Save as"

# Save JPEG: the scan's folder with the default name (cancelled; the options window
# stays until its CANCEL).
drive trigger FrmMain_menu2_4
n=$(dialogs_seen)
drive files
drive trigger Command2_0
starts_at "$n" "$scans/Z0001_ZTX" "Save JPEG"
drive trigger Command2_1

# Convert all: its folder window (modal: the commands below run on it) starts in the
# scan's folder; the chosen folder gets the output.
n=$(dialogs_seen)
post trigger FrmMain_menu2_9
drive files "$work/all"
drive trigger Drive1
starts_at "$n" "$scans" "convert all"
drive trigger cmd1_0
WAIT=60 wait_driven trigger FrmMain_menu2_9
compgen -G "$work/all/Z0001_ZTX.*" >/dev/null || fail "convert all wrote nothing into the chosen folder"

# Convert files (the frame's item): both folders start in the folder last chosen.
drive trigger menu2_9
n=$(dialogs_seen)
drive files "$scans"
drive trigger Drive1
starts_at "$n" "$work/all" "convert files' source"
n=$(dialogs_seen)
drive files "$work/files"
drive trigger Drive2
starts_at "$n" "$work/all" "convert files' destination"
drive trigger Command2
WAIT=120 drive trigger Command1_0
compgen -G "$work/files/W0001_WQD.*" >/dev/null || fail "convert files wrote nothing into the chosen folder"

# The report: its save and the data pick start in the folder last chosen.
drive trigger menu2_7
wait_for "^opened	format$" 10 || fail "the format window did not open"
drive trigger OkCancel_0
wait_for "^opened	report$" 10 || fail "the report window did not open"
n=$(dialogs_seen)
drive files
drive trigger Command1_0
starts_at "$n" "$work/files" "the report's save"
n=$(dialogs_seen)
drive files "$scans/W0001.WQD"
drive press Picture2_0 left
starts_at "$n" "$work/files" "the report's data pick"

# Only the two conversions' "saved" were said.
[ "$(grep -c "^message	" "$work/events.log")" = 2 ] || fail "other messages than the conversions' were shown"
grep "^dialog	" "$work/events.log" | cut -f2- | grep -q "^$work/cwd" && fail "a dialog started in the working folder"
[ -z "$(ls -A "$work/cwd")" ] || fail "the working folder got files: $(ls -A "$work/cwd")"
stop_program "$prog_pid"
echo "e2e dialog start folders: OK"
