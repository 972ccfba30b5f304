#!/usr/bin/env bash
# End-to-end: the program asked to end (SIGTERM) while a scan opened through the frame's
# File > Open is still loading: the window cannot close during its load, so the request
# waits; once the load has ended the program closes its windows and ends cleanly, without
# a second signal. The same for a scan named on the command line, still loading when the
# signal comes.
#
# The program's test hooks: see report_builder.sh.
source "$(dirname "$0")/lib/program.bash"
source "$(dirname "$0")/lib/driver.bash"

"$bin/make-samples" "$work/scans" --traces 8000 >/dev/null
scan="$work/scans/T0001.002"
start_xvfb 1280x800
# Each of the load's yields waits a little: the load lasts some seconds, however fast the
# machine, so the signal sent soon after its start comes while it runs.
export TQ_TEST_DATA_WINDOW_YIELD_MS=150
start_program
wait_for "^closed	splash$" 30 || fail "the splash did not close"
drive files "$scan"
# The open dialog (answered at once) logs its start folder; the load follows.
post trigger menu2_1
wait_for "^dialog	" 30 || fail "the open did not start"
sleep 0.3
stop_program "$prog_pid"
grep -q "^frame	close waits$" "$work/events.log" || fail "the request did not come during the load"
order_of_events() { grep -E "^(opened|closed)	$scan$|^frame	closed$" "$work/events.log" | cut -f1 | tr '\n' ' '; }
order="$(order_of_events)"
[ "$order" = "opened closed frame " ] || fail "opened, closed and the frame's close came as: $order"

# A fresh program: no driver commands, a fresh log.
: > "$work/driver"
: > "$work/events.log"
start_program "$scan"
sleep 0.3
stop_program "$prog_pid"
grep -q "^frame	close waits$" "$work/events.log" || fail "the request did not come during the command line's load"
order="$(order_of_events)"
[ "$order" = "opened closed frame " ] || fail "from the command line: opened, closed and the frame's close came as: $order"
echo "e2e quit during a load: OK"
