#!/usr/bin/env bash
# End-to-end: the real program under Xvfb. A first start opens a sample; a second start
# hands over another file and exits at once, and the first opens it; files whose date
# text is no date open without a message; a corrupt file handed over shows message 21
# and the first keeps running; SIGTERM closes it cleanly.
#
# The program's test hooks: TQ_EVENT_LOG (every message box and opened or closed window
# as a line of a log file), TQ_TEST_DISMISS_MS (message boxes close themselves) and
# TQ_INSTANCE_NAME (a single-instance channel of this test's own).
# Set E2E_SHOTS=DIR to keep screenshots of the screen (needs ImageMagick's import).
source "$(dirname "$0")/lib/program.bash"
first_pid=""

shot() {
  if [ -n "${E2E_SHOTS:-}" ] && command -v import >/dev/null; then
    mkdir -p "$E2E_SHOTS"
    import -display "$DISPLAY" -window root "$E2E_SHOTS/$1.png" || true
  fi
}

"$bin/make-samples" "$work/samples" --traces 300 >/dev/null
printf 'not a measurement' > "$work/samples/corrupt.ZTX"

start_xvfb 1600x1200

# First start with one file.
"$bin/tessaline" "$work/samples/Z0001.ZTX" 2>"$work/first.err" &
first_pid=$!
pids+=("$first_pid")
wait_for "^opened	.*/Z0001\.ZTX$" 30 || fail "the first start did not open its file"
shot 1-first

# A second start with another file (a relative path) exits at once; the first opens it.
start=$(date +%s)
(cd "$work/samples" && timeout 10 "$bin/tessaline" W0001.WQD) || fail "the second start failed"
(( $(date +%s) - start <= 5 )) || fail "the second start took too long"
wait_for "^opened	$work/samples/W0001\.WQD$" 30 || fail "the first did not open the handed-over file"
shot 2-handed-over

# Files whose measurement date text is no date open like any other: no message 21.
"$bin/make-samples" "$work/undated" --traces 300 --date "NO DATE" >/dev/null
"$bin/make-samples" "$work/undated-jp" --traces 300 --date "測定日不明" >/dev/null
timeout 10 "$bin/tessaline" "$work/undated/W0001.WQD" "$work/undated-jp/B0001.TXD" ||
  fail "the start with undated files failed"
wait_for "^opened	$work/undated/W0001\.WQD$" 30 || fail "the WQD file without a date did not open"
wait_for "^opened	$work/undated-jp/B0001\.TXD$" 30 || fail "the TXD file with a Japanese date text did not open"
grep -q "^message	" "$work/events.log" && fail "a message was shown for the undated files"
shot 2-undated

# A second start without files says so and ends; the first is not disturbed.
timeout 10 "$bin/tessaline" || fail "the start without files failed"
wait_for "^message	Already running\.$" 10 || fail "no 'Already running.' message"
kill -0 "$first_pid" 2>/dev/null || fail "the first instance ended"

# A corrupt file handed over: message 21, and the first keeps running.
msg21="$(iconv -f UTF-16LE -t UTF-8 "$TQ_SYSTEM_DATA/Laini/JP.ini" | tr -d '\r\357\273\277' | grep -a '^MSG21,' | cut -d, -f2)"
[ -n "$msg21" ] || fail "message 21 not found in the language file"
timeout 10 "$bin/tessaline" "$work/samples/corrupt.ZTX" || fail "the third start failed"
wait_for "^message	${msg21}$" 30 || fail "message 21 was not shown"
sleep 1
kill -0 "$first_pid" 2>/dev/null || fail "the first instance ended after the corrupt file"
grep -q "^opened	.*corrupt" "$work/events.log" && fail "the corrupt file was opened"
shot 3-after-corrupt

# Quit cleanly.
stop_program "$first_pid"
grep -q "^frame	closed$" "$work/events.log" || fail "the frame did not close"
grep -c "^closed	" "$work/events.log" | grep -qx 4 || fail "not every data window closed"
echo "e2e frame: OK"
