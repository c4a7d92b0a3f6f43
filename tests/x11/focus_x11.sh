#!/usr/bin/env bash
# The window in front on a private Xvfb, as the follower's source reports it: first with no window
# manager, the root's _NET_ACTIVE_WINDOW set by hand as a window manager sets it; then with openbox
# activating the windows. Arguments: the probe, the test window program.
set -uo pipefail
probe=$1
window_program=$2
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
command -v openbox >/dev/null || { echo "SKIP: openbox is not installed"; exit 77; }
source "$(dirname "$0")/../e2e/e2e_lib.sh"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; cleanup' EXIT
start_xvfb

# Copies under games' names: a window's executable is not named like its class.
cp "$window_program" "$work/alpha_game"
cp "$window_program" "$work/beta_game"

# open_window <program> <instance> <class> [<machine>]: a new window, its id in $id.
open_window() {
  local out=$work/window-$RANDOM
  "$work/$1" window "${@:2}" >"$out" &
  pids+=($!)
  window_pid=$!
  for _ in $(seq 50); do
    id=$(head -1 "$out")
    [[ -n $id ]] && return 0
    sleep 0.1
  done
  fail "window $2 did not open"
  exit 1
}

start_probe() {
  reports=$1
  "$probe" x11 >"$reports" &
  probe_pid=$!
  pids+=("$probe_pid")
}

# expect_report <line> <what>: the probe's last report becomes <line> within five seconds.
expect_report() {
  for _ in $(seq 50); do
    [[ "$(tail -n1 "$reports")" == "$1" ]] && { pass "$2"; return 0; }
    sleep 0.1
  done
  fail "$2: last report '$(tail -n1 "$reports")', expected '$1'"
}

activate() { "$window_program" activate "$1"; }

# CPU ticks (1/100 s) the process has used, and how often it woke up.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
wakeups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$1/status"; }

# --- No window manager: the root's property set by hand.
start_probe "$work/bare"
expect_report "names:" "nothing in front at start"
open_window alpha_game alpha Alpha
alpha=$id
open_window alpha_game alpha Alpha
alpha2=$id
open_window beta_game beta Beta
beta=$id
beta_pid=$window_pid
open_window beta_game gamma Gamma elsewhere.example
gamma=$id

activate "$alpha"
expect_report "names: alpha,Alpha,alpha_game" "a window's class, instance and executable"
activate "$alpha2" # another window of the same program: the same application, no report
activate "$beta"
expect_report "names: beta,Beta,beta_game" "the next window"
activate "$gamma"
expect_report "names: gamma,Gamma" "a window of another machine: its pid names nothing here"
kill "$beta_pid"
wait "$beta_pid" 2>/dev/null
# The server destroys the window when it has seen the client go.
for _ in $(seq 50); do xprop -id "$beta" >/dev/null 2>&1 || break; sleep 0.1; done
activate "$beta"
expect_report "names:" "a window that is gone has no names"
activate "$alpha"
expect_report "names: alpha,Alpha,alpha_game" "the first window again"
activate 0
expect_report "names:" "no window in front"
expected=$'names:\nnames: alpha,Alpha,alpha_game\nnames: beta,Beta,beta_game\nnames: gamma,Gamma\nnames:\nnames: alpha,Alpha,alpha_game\nnames:'
if [[ "$(cat "$work/bare")" == "$expected" ]]; then
  pass "one report per change, none for a second window of the same program"
else
  fail "reports were:"$'\n'"$(cat "$work/bare")"
fi

# Idle between events: the source waits in poll(), it neither spins nor polls.
before=$(cpu_ticks "$probe_pid")
woken=$(wakeups "$probe_pid")
sleep 2
after=$(cpu_ticks "$probe_pid")
woken=$(($(wakeups "$probe_pid") - woken))
echo "probe while idle for 2 s: $((after - before)) CPU ticks, $woken wake-ups"
((after - before <= 1)) && pass "idle at 0 % CPU" || fail "the probe used $((after - before)) ticks while idle"
((woken == 0)) && pass "no wake-up without an event" || fail "the probe woke up $woken times while idle"
kill -TERM "$probe_pid"
wait "$probe_pid" && pass "ends on TERM" || fail "the probe did not end cleanly on TERM"

# --- openbox activates the windows.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
open_window beta_game beta Beta
beta=$id
start_probe "$work/openbox"
xdotool windowactivate --sync "$alpha"
expect_report "names: alpha,Alpha,alpha_game" "openbox activates the first window"
xdotool windowactivate --sync "$beta"
expect_report "names: beta,Beta,beta_game" "openbox activates the second window"
xdotool windowactivate --sync "$alpha2"
xdotool windowactivate --sync "$alpha"
xdotool windowactivate --sync "$beta"
expect_report "names: beta,Beta,beta_game" "openbox activates them in turn"
if [[ "$(grep -c . "$work/openbox")" -ge 4 ]] && ! grep -q 'error' "$work/openbox"; then
  pass "every activation reported"
else
  fail "reports under openbox were:"$'\n'"$(cat "$work/openbox")"
fi

echo "failures: $failures"
((failures == 0))
