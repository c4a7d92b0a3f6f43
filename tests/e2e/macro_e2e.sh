#!/usr/bin/env bash
# End-to-end check of the Macro page on a private X server with the virtual mouse: a macro made
# with "New" and the name dialog, a left click inserted with "Mouse Left", then "Apply": the
# macro's file deciphers to the click and the virtual mouse holds its compiled image in slot 0.
# Then "Start", keys typed through XTest (A, Ctrl+C, Right Ctrl) and "Stop": the macro's file holds
# the keys and both modifiers with their markers. Then keys pressed again while another is held,
# and Ctrl+C typed by `xdotool key` with no gap, recorded again and again: every recording holds
# every press and release in order; each Start over recorded lines asks first, and Return there
# keeps them. Last, Exit during a recording keeps what it recorded.
# Usage: macro_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder> <macro_lines>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
macro_lines=$(realpath "$4")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

copy_program_with_macros "$program" "$assets" "$skins"

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }
# "Start" over a macro with lines asks first; the question's first answer ("Record") is clicked.
start_recording() {
  click 758 167
  local question
  if question=$(wait_dialog '^Record Macro$'); then
    xdotool mousemove --window "$question" 101 126 click 1
  fi
  sleep 0.4
}
# The macro's lines without the delays, joined by "|".
recorded_keys() { "$macro_lines" "$bin/Macro/jump.spm" | grep -v '^0 ' | tr '\n' '|'; }
slot0() { for i in $(seq 0 "$1"); do printf '%s ' "$(section_value "$cwd/virtual-mouse.ini" Macro0 "Data$i")"; done; }

start_xvfb
(cd "$cwd" && exec "$bin/$(basename "$program")") >"$work/program.log" 2>&1 &
app_pid=$!
wid=$(wait_window) || {
  fail "no window"
  cat "$work/program.log"
  exit 1
}
sleep 3.5 # the connection watch finds the mouse
[[ -d $bin/Macro ]] && pass "the Macro folder is made next to the program" || fail "no Macro folder"

click 528 116 # the "Macro" tab
sleep 0.5
click 460 475 # "New"
dialog=
for _ in $(seq 50); do
  dialog=$(xdotool search --onlyvisible --name '^Macro Name$' 2>/dev/null | head -1)
  [[ -n $dialog ]] && break
  sleep 0.1
done
if [[ -n $dialog ]]; then
  pass "New opens the Macro Name dialog"
  xdotool type --delay 20 "jump"
  xdotool mousemove --window "$dialog" 95 126 click 1 # "OK"
  sleep 0.5
else
  fail "no Macro Name dialog"
fi
[[ -f $bin/Macro/jump.spm && ! -s $bin/Macro/jump.spm ]] && pass "OK made the empty file jump.spm" ||
  fail "no empty jump.spm"

click 758 203 # "Mouse Left"
sleep 0.6
lines=$(tr -d '\r' <"$bin/Macro/jump.spm" 2>/dev/null | grep -c .)
[[ $lines == 4 ]] && pass "the click is in the macro's file: header, down, delay, up" ||
  fail "jump.spm holds $lines lines"

click 528 562 # "Apply"
want="16 2 2 4 0 113 1 0 0 0 "
got=
for _ in $(seq 150); do
  got=$(slot0 9)
  [[ $got == "$want" ]] && break
  sleep 0.1
done
[[ $got == "$want" ]] && pass "slot 0 of the mouse holds the compiled click" ||
  fail "slot 0 holds '$got', expected '$want'"
start_recording # over the click's lines
# X key codes of the evdev layout: 38 A, 37 left Ctrl, 54 C, 105 right Ctrl (by code, since xdotool
# types a modifier's name through whichever key it finds first).
for step in "keydown 38" "keyup 38" "keydown 37" "keydown 54" "keyup 54" "keyup 37" "keydown 105" "keyup 105"; do
  xdotool $step
  sleep 0.12
done
sleep 0.5
click 758 167 # "Stop"
sleep 0.6
recorded=$("$macro_lines" "$bin/Macro/jump.spm" | grep -v '^0 ' | tr '\n' '|')
want='1|1 A CODE:0004|2 A CODE:0004|1 Ctrl CODE:1111|1 C CODE:0006|2 C CODE:0006|2 Ctrl CODE:1111|1 Right Ctrl CODE:2222|2 Right Ctrl CODE:2222|'
[[ $recorded == "$want" ]] && pass "typed keys were recorded with their modifiers" ||
  fail "recorded '$recorded', expected '$want'"
before=$(cat "$bin/Macro/jump.spm")
click 758 167 # "Start" over the recorded lines
if question=$(wait_dialog '^Record Macro$'); then
  pass "Start over recorded lines asks first"
  xdotool windowfocus --sync "$question" key Return 2>/dev/null
  sleep 0.5
  [[ -z $(xdotool search --onlyvisible --name '^Record Macro$' 2>/dev/null) && $(cat "$bin/Macro/jump.spm") == "$before" ]] &&
    pass "Return on the question keeps the lines" || fail "Return on the question did not keep the lines"
  xdotool search --onlyvisible --name '^Record Macro$' windowkill 2>/dev/null
else
  fail "Start over recorded lines asked nothing"
fi
# C pressed twice while Ctrl is held; Space twice while W is held; both Ctrl held.
declare -A typed=(
  [ctrl_c_twice]="keydown 37 keydown 54 keyup 54 keydown 54 keyup 54 keyup 37"
  [w_space_twice]="keydown 25 keydown 65 keyup 65 keydown 65 keyup 65 keyup 25"
  [both_ctrl]="keydown 37 keydown 105 keyup 105 keyup 37"
)
declare -A expected=(
  [ctrl_c_twice]='1|1 Ctrl CODE:1111|1 C CODE:0006|2 C CODE:0006|1 C CODE:0006|2 C CODE:0006|2 Ctrl CODE:1111|'
  [w_space_twice]='1|1 W CODE:001A|1 Space bar CODE:002C|2 Space bar CODE:002C|1 Space bar CODE:002C|2 Space bar CODE:002C|2 W CODE:001A|'
  [both_ctrl]='1|1 Ctrl CODE:1111|1 Right Ctrl CODE:2222|2 Right Ctrl CODE:2222|2 Ctrl CODE:1111|'
)
for name in ctrl_c_twice w_space_twice both_ctrl; do
  start_recording
  for step in ${typed[$name]}; do
    [[ $step == key* ]] && { action=$step; continue; }
    xdotool "$action" "$step"
    sleep 0.12
  done
  sleep 0.3
  click 758 167 # "Stop"
  sleep 0.4
  recorded=$(recorded_keys)
  [[ $recorded == "${expected[$name]}" ]] && pass "$name: every press and release recorded" ||
    fail "$name: recorded '$recorded', expected '${expected[$name]}'"
done
# After those, a word typed with no gap, a letter twice among them: every key, nothing carried over.
start_recording
xdotool type --delay 0 hell
sleep 0.4
click 758 167 # "Stop"
sleep 0.4
recorded=$(recorded_keys)
want='1|1 H CODE:000B|2 H CODE:000B|1 E CODE:0008|2 E CODE:0008|1 L CODE:000F|2 L CODE:000F|1 L CODE:000F|2 L CODE:000F|'
[[ $recorded == "$want" ]] && pass "hell typed with no gap is recorded key by key" ||
  fail "hell: recorded '$recorded', expected '$want'"
# Typed as a user's script types it: xdotool presses Ctrl for the modifier and again for the key,
# and releases it twice, all in one burst.
runs=10
right=0
want='1|1 Ctrl CODE:1111|1 C CODE:0006|2 Ctrl CODE:1111|2 C CODE:0006|'
for run in $(seq "$runs"); do
  start_recording
  xdotool key --delay 0 ctrl+c
  sleep 0.4
  click 758 167 # "Stop"
  sleep 0.4
  recorded=$(recorded_keys)
  if [[ $recorded == "$want" ]]; then
    right=$((right + 1))
  else
    echo "run $run recorded '$recorded'"
  fi
done
echo "xdotool key ctrl+c: $right of $runs recordings right"
((right == runs)) && pass "Ctrl+C typed by xdotool is recorded right every time" ||
  fail "Ctrl+C typed by xdotool: $right of $runs right"
# Exit during a recording: the program ends, and the macro holds the keys typed.
start_recording
xdotool type --delay 120 "abcd"
sleep 0.3
click 594 562 # "Exit"
# The recorded macro is not on the mouse yet: the window asks "Apply to the mouse?"; Don't Apply.
if question=$(wait_dialog '^Vorlix Driver$'); then
  xdotool mousemove --window "$question" 147 126 click 1 # "Don't Apply"
fi
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "Exit during a recording did not end the program"
else
  app_pid=
  recorded=$(recorded_keys)
  want='1|1 A CODE:0004|2 A CODE:0004|1 B CODE:0005|2 B CODE:0005|1 C CODE:0006|2 C CODE:0006|1 D CODE:0007|2 D CODE:0007|'
  [[ $recorded == "$want" ]] && pass "Exit during a recording kept what it recorded" ||
    fail "after Exit during a recording the macro holds '$recorded'"
fi
if [[ -n ${VORLIX_SCREENSHOT_DIR:-} ]]; then
  mkdir -p "$VORLIX_SCREENSHOT_DIR"
  import -window root "$VORLIX_SCREENSHOT_DIR/macro_page.png" 2>/dev/null
fi
if [[ -n $app_pid ]]; then
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
fi

echo "$failures failure(s)"
((failures == 0))
