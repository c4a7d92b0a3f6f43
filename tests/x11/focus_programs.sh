#!/usr/bin/env bash
# Rules by running program: a copy of a small program under a game's name is reported while it
# runs and no more once it ends. Argument: the probe.
set -uo pipefail
probe=$1
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; wait 2>/dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# Whether the names of report line $1 hold hl2_linux.
has_game() { [[ ",${1#names: }," == *,hl2_linux,* ]]; }
# expect_last <yes|no> <what>: within five seconds the last report holds the game, or not.
expect_last() {
  local line
  for _ in $(seq 50); do
    line=$(tail -n1 "$work/reports")
    if [[ -n $line ]]; then
      if has_game "$line"; then [[ $1 == yes ]] && { pass "$2"; return 0; }; else [[ $1 == no ]] && { pass "$2"; return 0; }; fi
    fi
    sleep 0.1
  done
  fail "$2: last report '$line'"
}

cp "$(command -v sleep)" "$work/hl2_linux"
"$probe" programs >"$work/reports" &
probe_pid=$!
pids+=("$probe_pid")
expect_last no "not running at start"
"$work/hl2_linux" 600 &
game=$!
pids+=("$game")
expect_last yes "the game is reported while it runs"
kill "$game"
wait "$game" 2>/dev/null
expect_last no "and no more once it ended"

# Once a second at most: a few milliseconds of /proc each time, nothing in between.
before=$(awk '{ print $14 + $15 }' "/proc/$probe_pid/stat")
woken=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$probe_pid/status")
sleep 3
after=$(awk '{ print $14 + $15 }' "/proc/$probe_pid/stat")
woken=$(($(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$probe_pid/status") - woken))
echo "probe over 3 s of polling: $((after - before)) CPU ticks, $woken wake-ups"
((woken <= 4)) && pass "once a second at most" || fail "the probe woke up $woken times in 3 s"
((after - before <= 15)) && pass "no busy loop" || fail "the probe used $((after - before)) ticks in 3 s"
kill -TERM "$probe_pid"
wait "$probe_pid" && pass "ends on TERM" || fail "the probe did not end cleanly on TERM"

echo "failures: $failures"
((failures == 0))
