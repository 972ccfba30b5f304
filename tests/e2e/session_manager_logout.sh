#!/usr/bin/env bash
# End-to-end: a logout through an X session manager (xsm) with a data window whose note
# was changed. The session manager's save step asks the window's save question: Cancel
# stops the logout and the program keeps running; No lets the logout go on, and the end
# of the session then closes the program without asking again, the file unchanged.
#
# xsm has no way to be driven but its windows: the script clicks them with xdotool.
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"
for tool in xsm iceauth xdotool; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done

"$bin/make-samples" "$work/scans" --traces 120 >/dev/null
scan="$work/scans/W0001.WQD"
before="$(md5sum < "$scan")"
start_xvfb 1280x800
unset TQ_TEST_DISMISS_MS  # the questions wait for the script's clicks

# xsm in a home of its own, starting one client that writes down the session's address.
export HOME="$work/home"
mkdir -p "$HOME"
printf '#!/bin/sh\necho "$SESSION_MANAGER" > "%s"\n' "$work/session" > "$work/tell-session.sh"
chmod +x "$work/tell-session.sh"
echo "$work/tell-session.sh" > "$HOME/.xsmstartup"
xsm >"$work/xsm.log" 2>&1 &
pids+=($!)
for ((i = 0; i < 100; i++)); do [ -s "$work/session" ] && break; sleep 0.1; done
[ -s "$work/session" ] || fail "xsm did not start its session"
export SESSION_MANAGER="$(cat "$work/session")"

# The id of the first shown window named as the pattern $1, within five seconds, or a
# failure saying $2.
shown_window() {
  local id="" i
  for ((i = 0; i < 50; i++)); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || fail "$2"
  echo "$id"
}
xsm_window="$(shown_window '^xsm: ' "no xsm window")"

start_program "$scan"
wait_for "^opened	$scan$" 30 || fail "the scan did not open"
# The note, typed into the editor and kept with its Save (the window is then modified).
post trigger FrmMain_Menu7_2
sleep 1.5
xdotool type --delay 20 "typed before the logout"
sleep 0.3
drive trigger frmNote_Command1_0
wait_driven trigger FrmMain_Menu7_2

# Shutdown > With Checkpoint, then the dialog's Shutdown button (a session name typed).
logout() {
  local popup geometry x y
  xdotool windowraise "$xsm_window"
  sleep 0.3
  # The main window's buttons: Client List, Session Log / Checkpoint, Shutdown.
  geometry="$(xdotool getwindowgeometry --shell "$xsm_window")"
  eval "$geometry"
  x=$((X + WIDTH * 3 / 4)); y=$((Y + HEIGHT * 3 / 4))
  xdotool mousemove "$x" "$y" mousedown 1 sleep 0.5 mousemove "$x" $((y + 20)) sleep 0.3 mouseup 1
  popup="$(shown_window '^Shutdown$' "xsm's shutdown dialog did not open")"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$popup")"
  xdotool windowfocus "$popup"
  # Session name field (top right), then the Shutdown button (bottom left).
  xdotool mousemove $((X + WIDTH * 2 / 3)) $((Y + 14)) click 1 sleep 0.2 key ctrl+a ctrl+k type Default
  sleep 0.2
  xdotool mousemove $((X + 32)) $((Y + HEIGHT - 14)) click 1
}

# The question answered from the keyboard: Escape is Cancel, Alt+N No.
answer() {
  wait_for "^message	" 30 || fail "no save question at the session's save step"
  sleep 0.5
  case "$1" in
    cancel) xdotool key Escape ;;
    no) xdotool key alt+n ;;
  esac
}

logout
wait_for "^frame	session save$" 30 || fail "the session's save step did not reach the program"
answer cancel
sleep 2
# xsm lists the program as one that did not save, and keeps the session.
failure="$(shown_window '^Save Failure$' "xsm did not report the cancelled save")"
eval "$(xdotool getwindowgeometry --shell "$failure")"
xdotool mousemove $((X + 15)) $((Y + HEIGHT - 13)) click 1
sleep 1
kill -0 "$prog_pid" 2>/dev/null || fail "the program ended although the logout was cancelled"
grep -q "^closed	$scan$" "$work/events.log" && fail "the window closed although the logout was cancelled"

: > "$work/events.log"
logout
wait_for "^frame	session save$" 30 || fail "the second save step did not reach the program"
answer no
for ((i = 0; i < 100; i++)); do kill -0 "$prog_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$prog_pid" 2>/dev/null && fail "the program did not end with the session"
[ "$(grep -c "^message	" "$work/events.log")" -eq 1 ] || fail "the end of the session asked again"
grep -q "^closed	$scan$" "$work/events.log" || fail "the window was not closed"
[ "$(md5sum < "$scan")" = "$before" ] || fail "the file changed although No was answered"
echo "e2e session manager logout: OK"
