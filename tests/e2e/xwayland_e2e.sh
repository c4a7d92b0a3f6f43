#!/usr/bin/env bash
# End-to-end check of key recording where Qt runs on XWayland in a Wayland session (weston with
# its X server; Qt on xcb): XWayland hears only the keys of X programs, so the program records the
# keys typed into its own window and says so, as the Macro page does, in its log; keys typed into
# another X program while it records stay out of the macro, keys typed into its window go in.
# Weston runs in a window of a private Xvfb: that gives it a seat, without which XWayland cannot
# take XTest's keys and clicks (it crashes on them).
# Skips with status 77 only where weston or its X server cannot start here.
# Usage: xwayland_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder> <macro_lines>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
macro_lines=$(realpath "$4")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

weston_pid=
other_pid=
stop_all() {
  [[ -n $other_pid ]] && kill "$other_pid" 2>/dev/null
  [[ -n $app_pid ]] && kill -KILL "$app_pid" 2>/dev/null
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null
  cleanup
}
trap stop_all EXIT

# With the watcher library a session-wide recording would use.
copy_program_with_macros "$program" "$assets" "$skins"
mkdir -p "$bin/Macro"
: >"$bin/Macro/jump.spm"
for tool in weston Xwayland Xvfb xmessage; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done

start_xvfb
socket=vorlix-xwayland-$$
weston --backend=x11-backend.so --use-pixman --xwayland --socket="$socket" --width=1200 --height=1000 \
  >"$work/weston.log" 2>&1 &
weston_pid=$!
# Weston names the display its X server will listen on once it is ready for clients.
display=
for _ in $(seq 50); do
  kill -0 "$weston_pid" 2>/dev/null || break
  display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$work/weston.log")
  [[ -n $display && -S $XDG_RUNTIME_DIR/$socket ]] && break
  display=
  sleep 0.2
done
if [[ -z $display ]]; then
  tail -5 "$work/weston.log"
  skip "weston cannot start here with XWayland"
fi
pass "weston runs on socket $socket with XWayland on $display"

# A Wayland session, as a desktop starts one; Qt on its X server.
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=weston WAYLAND_DISPLAY=$socket DISPLAY=$display
(cd "$cwd" && QT_QPA_PLATFORM=xcb exec "$bin/$(basename "$program")") >"$work/program.log" 2>&1 &
app_pid=$!
wid=$(wait_window) || {
  fail "no window on XWayland"
  cat "$work/program.log" "$work/weston.log"
  exit 1
}
sleep 3.5 # the connection watch finds the mouse

# 1. The key source: the window, in the Macro page's words.
source_line=$(grep '^vorlix: .*session' "$work/program.log")
echo "  $source_line"
[[ $source_line == *"Wayland session, Qt on xcb (XWayland): Recording keys typed in this window" ]] &&
  pass "under XWayland the keys typed in the window are recorded, and the log says so" ||
  fail "the key source under XWayland: '$source_line'"

# 2. Recording: keys typed into the window are heard; keys typed into another X program are not.
# Weston gives the keyboard to the window it mapped last: a dialog would take it with it, so the
# macro is there from the start and picked in the list.
click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
recorded_keys() { "$macro_lines" "$bin/Macro/jump.spm" | grep -v '^0 ' | tr '\n' '|'; }
click 528 116 # the "Macro" tab
sleep 0.5
click 470 192 # "jump", the first in the list
sleep 0.3
echo "  the keyboard is on: $(xdotool getwindowfocus getwindowname 2>&1)"
click 758 167 # "Start"
sleep 0.4
xdotool type --delay 60 "cd"
xmessage -geometry 300x100+700+700 -title other "another X program" &
other_pid=$!
wait_dialog '^other$' >/dev/null || fail "no other X window"
sleep 0.5
echo "  the keyboard is on: $(xdotool getwindowfocus getwindowname 2>&1)"
xdotool type --delay 60 "ab"
sleep 0.3
click 758 167 # "Stop"
sleep 0.6
recorded=$(recorded_keys)
want='1|1 C CODE:0006|2 C CODE:0006|1 D CODE:0007|2 D CODE:0007|'
[[ $recorded == "$want" ]] && pass "only the keys typed into the window were recorded" ||
  fail "recorded '$recorded', expected '$want'"

kill -TERM "$app_pid"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
wait "$app_pid"
rc=$?
app_pid=
[[ $rc == 0 ]] && pass "closed with 0" || fail "closed with $rc"

if ((failures)); then
  echo "$failures check(s) failed"
  cat "$work/program.log"
  exit 1
fi
echo "all XWayland checks passed"
