# Shared by the end-to-end scripts that run the real program under Xvfb (sourced, not
# run by CTest). Sets bin (the folder of the programs, $1 of the script), work (a
# temporary folder removed at the end) and the private SystemData (system_data.bash), kills the programs named in the array pids and
# Xvfb on exit, and offers fail, wait_for and start_xvfb.
#
# The program's test hooks set by start_xvfb: TQ_EVENT_LOG (every message box and opened
# or closed window as a line of a log file), TQ_TEST_DISMISS_MS (message boxes close
# themselves) and TQ_INSTANCE_NAME (a single-instance channel of the script's own).
set -euo pipefail
bin="$(cd "$1" && pwd)"
work="$(mktemp -d)"
xvfb_pid=""
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do [ -n "$p" ] && kill "$p" 2>/dev/null || true; done
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
source "$(dirname "${BASH_SOURCE[0]}")/system_data.bash"

fail() { echo "FAIL: $*" >&2; [ -f "$work/events.log" ] && cat "$work/events.log" >&2; exit 1; }

# Waits up to $2 seconds for a line matching $1 in the event log.
wait_for() {
  local pattern="$1" seconds="$2" i
  for ((i = 0; i < seconds * 10; i++)); do
    grep -qE "$pattern" "$work/events.log" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

# Starts Xvfb with a screen of $1 (WIDTHxHEIGHT) and points the program at it.
start_xvfb() {
  command -v Xvfb >/dev/null || fail "Xvfb is not installed"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.err" &
  xvfb_pid=$!
  local i
  for ((i = 0; i < 100; i++)); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$work/display")"
  export QT_QPA_PLATFORM=xcb
  export TQ_EVENT_LOG="$work/events.log"
  export TQ_TEST_DISMISS_MS=400
  export TQ_INSTANCE_NAME="tq-e2e-$$-$RANDOM"
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  : > "$work/events.log"
}

# Fails unless the program $1 ends cleanly (status 0) within $2 seconds (10); $3 says
# after what, in the failure.
ends_cleanly() {
  local pid="$1" seconds="${2:-10}" after="${3:+ $3}" i status
  for ((i = 0; i < seconds * 10; i++)); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end$after"
  wait "$pid" && status=0 || status=$?
  pids=()
  [ "$status" -eq 0 ] || fail "the program ended with status $status$after"
}

# Ends the program $1 as a quit signal ($3, TERM unless given) does and fails unless it
# ends cleanly (status 0) within $2 seconds (10).
stop_program() {
  kill -s "${3:-TERM}" "$1"
  ends_cleanly "$1" "${2:-10}"
}
