#!/usr/bin/env bash
# The follower, the window and `vorlixctl apply` on one virtual mouse, in an X11 session with a
# real window manager (openbox) and two game windows of their own WM_CLASS:
#   the follower switches the mode when a game comes to the front and the window follows it;
#   the window's Apply after the switch leaves the follower's mode playing, and so does its close;
#   the follower and `vorlixctl apply` racing for the mouse take turns: every mode write either
#   of them reports is on the mouse (a write made without the lock is lost in the mouse's file);
#   the follower sees the other writers' stamps and selects the game's mode again when it comes
#   back to the front; and afterwards the mouse holds exactly the folder's modes.
# Usage: follow_together_e2e.sh <vorlix-driver-virtual> <skins> <assets> <vorlixctl> <focus_window>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
ctl=$(realpath "$4")
window_program=$(realpath "$5")
command -v openbox >/dev/null || {
  echo "skip: openbox is not installed"
  exit 77
}
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

cwd=$work/cwd
lay_out_working_folder "$assets" "$skins"
mouse=$cwd/virtual-mouse.ini
log=$work/follow.log
follower_pid=
wm_pid=
games=()
trap 'for p in $follower_pid $wm_pid "${games[@]}"; do kill "$p" 2>/dev/null; done; cleanup' EXIT

# rules <0|1>: the rules, following off or on.
rules() { printf '[Follow]\nEnabled=%d\nDefault=0\n[Applications]\nalpha_game=2\nBeta=4\n' "$1" >"$cwd/configure/Applications.ini"; }
# The virtual program runs a follower of its own when it starts with following on; this one starts
# with it off and the follower is started beside it, as the user unit runs it for the real mouse.
rules 0
# The follower children of the program: vorlixctl follow on this folder.
children() { pgrep -f -- "--virtual $mouse follow $cwd" | grep -vx "${follower_pid:-none}"; }

ini_value() { grep -a -m1 "^$2=" "$1" | tr -d '\r' | cut -d= -f2-; }
active() { section_value "$mouse" Device ActiveMode 2>/dev/null; }
selected() { ini_value "$cwd/configure/GM.ini" cbMode; }
# The sum of the mouse's mode writes.
total_writes() { writes | tr ',' '\n' | awk '{ s += $1 } END { print s + 0 }'; }
switches() { grep -c ': switched$' "$log"; }

# What a failed wait adds: the mouse, GM.ini and the follower's log.
wait_detail() { echo "mouse $(writes) active $(active), GM.ini cbMode $(selected); follower: $(tr '\n' '|' <"$log")"; }
active_is() { [[ $(active) == "$1" ]]; }
selected_is() { [[ $(selected) == "$1" ]]; }
logged() { grep -qF -- "$1" "$log"; }

click() { xdotool mousemove --window "$wid" "$1" "$2" click "${3:-1}"; }
apply_x=528
command_y=562
# Brings the program's window to the front (the follower sees no rule for it: Default 0 leaves).
front_window() { xdotool windowactivate --sync "$wid" 2>/dev/null; }

# open_game <program name> <instance> <class>: a window of that WM_CLASS from a copy of the test
# window program under the game's name; openbox brings it to the front.
open_game() {
  cp "$window_program" "$work/$1"
  local out=$work/$1.id
  "$work/$1" window "$2" "$3" >"$out" &
  games+=($!)
  for _ in $(seq 50); do
    [[ -s $out ]] && { head -1 "$out"; return 0; }
    sleep 0.1
  done
  return 1
}

start_xvfb
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# The program starts once openbox manages the screen: a window mapped while the window manager
# takes over may not show in time under load.
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# 1. The window writes all five modes; mode 1 is its selected one.
(cd "$cwd" && exec "$program") >"$work/program.log" 2>&1 &
app_pid=$!
wid=$(wait_window) || {
  fail "no window"
  cat "$work/program.log" "$work/openbox.log"
  exit 1
}
sleep 3.5 # the connection watch's first tick finds the mouse
front_window
click $apply_x $command_y
wait_writes 1,1,1,1,1 && pass "the window's Apply wrote the five modes" || fail "the window's Apply: $(writes)"
[[ $(active) == 1 ]] && pass "the mouse plays mode 1" || fail "active mode $(active) after the window's Apply"

# 2. The follower starts with the program's window in front: no rule, Default 0, nothing written.
rules 1
"$ctl" --virtual "$mouse" follow "$cwd" >"$log" 2>&1 &
follower_pid=$!
wait_for "the follower hears the window manager" logged "told by the window in front (X11)"
sleep 1
[[ $(writes) == 1,1,1,1,1 ]] && pass "no rule in front: the follower leaves the mouse" ||
  fail "the follower wrote with no rule in front: $(writes)"

# 3. A game comes to the front: mode 2, and the window selects its tile.
alpha=$(open_game alpha_game alpha_game Alpha) || fail "no alpha window"
wait_for "alpha in front: the mouse plays mode 2" active_is 2
wait_for "GM.ini selects mode 2" selected_is 1
sleep 4 # the window's next tick sees the follower's stamp and selects mode 2's tile
front_window
sleep 0.5
before=$(total_writes)
click $apply_x $command_y
wait_for "the window's Apply after the switch wrote again" test "$(total_writes)" -gt "$before"
wait_writes "$(writes)"
[[ $(active) == 2 ]] && pass "the window's Apply ends on the follower's mode" ||
  fail "the window's Apply put mode $(active) back over the follower's mode 2"

# 4. The follower and vorlixctl apply race for the mouse while the other game comes to the front.
before=$(total_writes)
before_writes=$(writes)
switches_before=$(switches)
beta=$(open_game beta_game beta_game Beta) || fail "no beta window"
applied=0
for _ in 1 2 3 4 5 6 7 8 9 10; do
  "$ctl" --virtual "$mouse" apply --full "$cwd" >"$work/apply.out" 2>&1
  status=$?
  [[ $status == 6 ]] && { sleep 0.05; continue; } # the follower has the mouse: try again
  [[ $status == 0 ]] && applied=$(grep -c '^writing mode [1-5]: ok$' "$work/apply.out")
  break
done
[[ $status == 0 ]] && pass "vorlixctl apply got its turn" || fail "vorlixctl apply: status $status: $(cat "$work/apply.out")"
wait_for "beta's switch is told" test "$(switches)" -gt "$switches_before"
sleep 1
wait_writes "$(writes)"
expected=$((before + applied + $(switches) - switches_before))
[[ $(total_writes) == "$expected" ]] && pass "every write either reported is on the mouse ($expected)" ||
  fail "the mouse counts $(total_writes) mode writes, the follower and vorlixctl reported $expected ($before_writes -> $(writes); vorlixctl: $(tr "\n" "|" <"$work/apply.out"); follower: $(tr "\n" "|" <"$log"))"

# 5. After the other writers, alpha back in front: the follower selects mode 2 again.
"$window_program" activate "$alpha"
xdotool windowactivate "$alpha" 2>/dev/null
wait_for "alpha back in front: mode 2 again" active_is 2
"$window_program" activate "$beta"
xdotool windowactivate "$beta" 2>/dev/null
wait_for "beta in front: mode 4" active_is 4
wait_for "GM.ini selects mode 4" selected_is 3

# 6. The window closes: it neither writes to the mouse nor puts its old mode back in GM.ini.
sleep 4 # the window has seen the switch
before=$(writes)
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
[[ $(selected) == 3 ]] && pass "the window's close keeps the follower's mode in GM.ini" ||
  fail "GM.ini cbMode after the window's close: $(selected)"
[[ $(writes) == "$before" && $(active) == 4 ]] && pass "the window's close left the mouse alone" ||
  fail "the window's close: writes $before -> $(writes), active $(active)"

# 7. TERM ends the follower cleanly, and the mouse holds exactly the folder's modes.
kill -TERM "$follower_pid"
wait "$follower_pid"
status=$?
follower_pid=
[[ $status == 0 ]] && pass "TERM ends the follower with 0" || fail "the follower ended with $status"
"$ctl" --virtual "$mouse" verify "$cwd" >"$work/verify.out" 2>&1 && pass "the mouse holds the folder's modes" ||
  fail "verify: $(cat "$work/verify.out")"

# 8. A window started with following on runs its own follower, and stops it when it closes.
(cd "$cwd" && exec "$program") >"$work/program2.log" 2>&1 &
app_pid=$!
wid=$(wait_window) || fail "no window the second time"
wait_for "the window started its follower" test -n "$(children)"
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
wait_for "the window's close stopped its follower" test -z "$(children)"

((failures == 0)) && echo "together checks passed" || echo "$failures check(s) failed"
((failures == 0))
