# Shared by the end-to-end scripts that drive the real program through its test driver
# (TQ_TEST_DRIVER, see src/platform/ui/test_driver.h); sourced after program.bash.
# Offers drive, post (with wait_driven) and start_program.
export TQ_TEST_DRIVER="$work/driver"
: > "$work/driver"

declare -A driver_runs=()

# The line of a driver command with the arguments $@ (tab-separated).
driver_line() {
  local line
  line="$(printf '%s\t' "$@")"
  printf '%s' "${line%$'\t'}"
}

# How often the command line $1 has run (or failed) so far.
driver_count() {
  grep -cxF -e "driver	$1" -e "driver	failed $1" "$work/events.log" || true
}

# Appends one driver command without waiting for it: for a command that opens a modal
# window, whose following commands run on that window.
post() {
  local line
  line="$(driver_line "$@")"
  driver_runs[$line]=$(driver_count "$line")
  printf '%s\n' "$line" >> "$work/driver"
}

# Waits up to WAIT seconds (30) until the command line $1 posted last has run or failed,
# and prints its last line in the log then ("driver<TAB>$1" or "driver<TAB>failed $1");
# nothing if it has not run.
driver_outcome() {
  local line="$1" i
  for ((i = 0; i < ${WAIT:-30} * 10; i++)); do
    (( $(driver_count "$line") > ${driver_runs[$line]:-0} )) && break
    sleep 0.1
  done
  (( $(driver_count "$line") > ${driver_runs[$line]:-0} )) || return 0
  grep -xF -e "driver	$line" -e "driver	failed $line" "$work/events.log" | tail -n1
}

# Waits up to WAIT seconds (30) until the command $@ posted last has run; fails when it
# failed.
wait_driven() {
  local line outcome
  line="$(driver_line "$@")"
  outcome="$(driver_outcome "$line")"
  [ -n "$outcome" ] || fail "the driver did not run: $*"
  [ "$outcome" = "driver	$line" ] || fail "the driver failed: $*"
}

# Runs one driver command and waits until it has run.
drive() {
  post "$@"
  wait_driven "$@"
}

# Runs one driver command that must fail (logged "driver<TAB>failed ...") and waits until
# it has.
drive_fails() {
  local line
  post "$@"
  line="$(driver_line "$@")"
  [ "$(driver_outcome "$line")" = "driver	failed $line" ] || fail "the driver did not refuse: $*"
}

# Starts the program with the arguments $@ (its error output in $work/prog.err), sets
# prog_pid and waits for its frame.
start_program() {
  "$bin/tessaline" "$@" 2>"$work/prog.err" &
  prog_pid=$!
  pids+=("$prog_pid")
  wait_for "^frame	shown$" 30 || fail "the frame did not start"
}

# Opens the note editor of the active data window and types $1 into its note box; the
# editor stays open (its Save: drive trigger frmNote_Command1_0, then wait_driven trigger
# FrmMain_Menu7_2).
type_into_note_editor() {
  post trigger FrmMain_Menu7_2
  sleep 1.5
  xdotool type --delay 20 "$1"
  sleep 0.3
}
