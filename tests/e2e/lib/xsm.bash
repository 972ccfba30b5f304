# Shared by the end-to-end scripts that run the program in a desktop session managed by
# xsm (sourced after program.bash and driver.bash). xsm has no
# way to be driven but its windows: the helpers click them with xdotool.
# Offers shown_window, start_xsm (which exports SESSION_MANAGER, so that the program
# started next joins the session), xsm_checkpoint, xsm_shutdown, xsm_close_save_failure and
# answer.
for tool in xsm iceauth xdotool; do command -v "$tool" >/dev/null || fail "$tool is not installed"; done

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

# xsm in a home of its own, starting one client that writes down the session's address.
# Sets xsm_window, the id of xsm's main window. The program's questions then wait for the
# script's keys.
start_xsm() {
  local i
  unset TQ_TEST_DISMISS_MS
  export HOME="$work/home"
  mkdir -p "$HOME"
  printf '#!/bin/sh\necho "$SESSION_MANAGER" > "%s"\n' "$work/session" > "$work/tell-session.sh"
  chmod +x "$work/tell-session.sh"
  echo "$work/tell-session.sh" > "$HOME/.xsmstartup"
  xsm >"$work/xsm.log" 2>&1 &
  pids+=($!)
  for ((i = 0; i < 100; i++)); do [ -s "$work/session" ] && break; sleep 0.1; done
  [ -s "$work/session" ] || fail "xsm did not start its session"
  SESSION_MANAGER="$(cat "$work/session")"
  export SESSION_MANAGER
  xsm_window="$(shown_window '^xsm: ' "no xsm window")"
}

# Sets X, Y, WIDTH and HEIGHT to the geometry of the window $1, raised.
raise_window() {
  xdotool windowraise "$1"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$1")"
}

# The dialog named $1 that a button of xsm's main window opened: the session name typed
# into its field (top right), then its first button (bottom left) pressed.
name_and_confirm() {
  local dialog
  dialog="$(shown_window "^$1\$" "xsm's $1 dialog did not open")"
  sleep 0.3
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool windowfocus "$dialog"
  xdotool mousemove $((X + WIDTH * 2 / 3)) $((Y + 14)) click 1 sleep 0.2 key ctrl+a ctrl+k type Default
  sleep 0.2
  xdotool mousemove $((X + 32)) $((Y + HEIGHT - 14)) click 1
}

# The main window's buttons: Client List, Session Log / Checkpoint, Shutdown.

# Checkpoint: the session is saved and goes on.
xsm_checkpoint() {
  raise_window "$xsm_window"
  xdotool mousemove $((X + WIDTH / 4)) $((Y + HEIGHT * 3 / 4)) click 1
  name_and_confirm Checkpoint
}

# Shutdown's menu, held open by the pressed button: "checkpoint" (With Checkpoint: a save
# step, then the end of the session, after its dialog) or "immediately" (the end of the
# session alone).
xsm_shutdown() {
  local x y below
  case "$1" in
    checkpoint) below=20 ;;
    immediately) below=36 ;;
  esac
  raise_window "$xsm_window"
  x=$((X + WIDTH * 3 / 4)); y=$((Y + HEIGHT * 3 / 4))
  xdotool mousemove "$x" "$y" mousedown 1 sleep 0.5 mousemove "$x" $((y + below)) sleep 0.3 mouseup 1
  [ "$1" = checkpoint ] && name_and_confirm Shutdown
  return 0
}

# The dialog in which xsm lists the programs that did not save (one cancelled the save
# step), closed with its OK: until then xsm's buttons take no clicks.
xsm_close_save_failure() {
  local failure
  failure="$(shown_window '^Save Failure$' "xsm did not report the cancelled save")"
  eval "$(xdotool getwindowgeometry --shell "$failure")"
  xdotool mousemove $((X + 15)) $((Y + HEIGHT - 13)) click 1
  sleep 1
}

# The save question, which must come within 30 seconds (failing with $2), answered from
# the keyboard: Escape is Cancel, Alt+N No, Return the default Yes.
answer() {
  wait_for "^message	" 30 || fail "${2:-no save question}"
  sleep 0.5
  case "$1" in
    cancel) xdotool key Escape ;;
    no) xdotool key alt+n ;;
    yes) xdotool key Return ;;
  esac
}
