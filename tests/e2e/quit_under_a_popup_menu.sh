#!/usr/bin/env bash
# End-to-end: the program asked to end (SIGTERM, SIGHUP) while a pop-up menu of an
# unchanged data window is open: the picture's, opened by a right click or by Space, the
# marker list's, opened by a right click, and the File menu of its bar (Alt+F). The pop-up
# closes, then the window, and the program ends with status 0 instead of going on in the
# deleted window.
#
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
command -v xdotool >/dev/null || fail "xdotool is not installed"

"$bin/make-samples" "$work/scans" --traces 300 --wqd-markers 3 >/dev/null
scan="$work/scans/W0001.WQD"
start_xvfb 1280x800

# Moves the pointer to the middle of the widget named $1.
point_at() {
  local x y w h
  drive place "$1"
  IFS=$'\t' read -r x y w h < <(grep "^place	$1	" "$work/events.log" | tail -n1 | cut -f3-)
  xdotool mousemove $((x + w / 2)) $((y + h / 2))
}

# $1: how the pop-up opens (click, space, list or bar), $2: the signal.
run_case() {
  local how="$1" sig="$2" menu=Menu1_13 i
  : > "$work/driver"
  : > "$work/events.log"
  start_program "$scan"
  wait_for "^opened	$scan$" 30 || fail "$how $sig: the scan did not open"
  case "$how" in
    click) point_at picb; xdotool click 3 ;;
    space) point_at picb; xdotool click 1; sleep 0.3; xdotool key space ;;
    list) point_at mklist; menu=Menu1_14; xdotool click 3 ;;
    bar) point_at picb; menu=Menu1_0; xdotool click 1; sleep 0.3; xdotool key alt+f ;;
  esac
  for ((i = 0; i < 30; i++)); do
    drive popup
    [ "$(grep "^popup	" "$work/events.log" | tail -n1)" = "popup	$menu" ] && break
    sleep 0.1
  done
  [ "$(grep "^popup	" "$work/events.log" | tail -n1)" = "popup	$menu" ] || fail "$how $sig: the pop-up did not open"
  stop_program "$prog_pid" 10 "$sig"
  grep -q "^closed	$scan$" "$work/events.log" || fail "$how $sig: the data window was not closed"
}

for how in click space list bar; do
  for sig in TERM HUP; do run_case "$how" "$sig"; done
done
echo "e2e quit under a pop-up menu: OK"
