#!/usr/bin/env bash
# "Apply" on a private X server with the virtual mouse, told by what the mouse took (its file
# counts the writes of each mode, "ModeWrites"):
#   the first Apply of a connection writes all five modes;
#   after one mode's image file changed (and a click on the mode bar reloaded the files), Apply
#   writes only that mode and the selected one, and the mouse holds the new value;
#   unplugged ("Present=0" in the mouse's file) the mouse takes nothing; plugged in again, the next
#   Apply writes all five;
#   a wrong byte the mouse keeps in the one mode a partial Apply writes brings up the message.
# Usage: apply_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

cwd=$work/cwd
lay_out_working_folder "$assets" "$skins"
mouse=$cwd/virtual-mouse.ini

start_program() {
  (cd "$cwd" && exec "$program") >"$work/program.log" 2>&1 &
  app_pid=$!
}

# The window comes up and the connection watch finds the mouse (its first tick is 2.5 s after start).
ready_window() {
  wid=$(wait_window) || return 1
  sleep 3.5
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.3
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# Mode 1, selected in the factory GM.ini, and "Apply".
mode1_x=83
mode_y=560
apply_x=528
command_y=562

# Sets key `$1` of the [Device] section of the mouse's file to `$2`, or removes it without `$2`.
set_device_key() {
  sed -i "/^$1=/d" "$mouse"
  [[ -z ${2:-} ]] || sed -i "s/^\[Device\]\r\?\$/&\n$1=$2\r/" "$mouse"
}

# A new value for byte 20 of mode 4's image file, then a click on the selected mode to reload it.
change_mode4() {
  sed -i "s/^Data20=.*/Data20=$1\r/" "$cwd/data/Mode4_data.ini"
  click $mode1_x $mode_y
  sleep 0.5
}

start_xvfb
start_program
if ! ready_window; then
  fail "no window"
  cat "$work/program.log"
  exit 1
fi

# 1. The first Apply of the connection writes every mode.
click $apply_x $command_y
wait_writes 1,1,1,1,1 && pass "the first Apply wrote all five modes" || fail "first Apply: ModeWrites=$(writes)"

# 2. One mode changed: only it and the selected mode are written.
change_mode4 77
click $apply_x $command_y
wait_writes 2,1,1,2,1 && pass "Apply wrote only the changed mode 4 and the selected mode 1" ||
  fail "partial Apply: ModeWrites=$(writes)"
[[ $(section_value "$mouse" Mode4 Data20 | tr -d '\r') == 77 ]] && pass "the mouse holds the changed value" ||
  fail "mouse mode 4 byte 20 is $(section_value "$mouse" Mode4 Data20)"

# 3. Unplugged, then plugged in again: the next Apply writes everything.
set_device_key Present 0
sleep 3.5
click $apply_x $command_y
sleep 1
[[ $(writes) == 2,1,1,2,1 ]] && pass "an unplugged mouse takes nothing" || fail "unplugged: ModeWrites=$(writes)"
set_device_key Present
sleep 3.5
click $apply_x $command_y
wait_writes 3,2,2,3,2 && pass "after plugging in again Apply wrote all five modes" ||
  fail "Apply after reconnecting: ModeWrites=$(writes)"

# 4. The mouse keeps a wrong byte in the one mode a partial Apply writes besides the selected one.
set_device_key KeepWrongByte 4,20,165
change_mode4 78
click $apply_x $command_y
box=$(wait_dialog '^Vorlix Driver$')
[[ -n $box ]] && pass "a mode the mouse keeps wrong brings up the message" || fail "no message about the wrong byte"
[[ $(writes) == 4,2,2,4,2 ]] && pass "that Apply wrote mode 4 and the selected mode" ||
  fail "Apply with a wrong byte: ModeWrites=$(writes)"
if [[ -n ${VORLIX_SCREENSHOT_DIR:-} ]]; then
  mkdir -p "$VORLIX_SCREENSHOT_DIR"
  import -window root "$VORLIX_SCREENSHOT_DIR/apply_wrong_byte.png" 2>/dev/null
fi
[[ -n $box ]] && xdotool windowfocus --sync "$box" key Return 2>/dev/null

echo "$failures failure(s)"
((failures == 0))
