#!/usr/bin/env bash
# End-to-end check of the mode files on a private X server with the virtual mouse:
#   a mode picked on the mode bar and renamed through its right-click menu and the name dialog,
#   then "Save" and "Apply": the mode's files are rewritten and the virtual mouse holds the bytes
#   of every mode's image file;
#   after a restart the window shows the saved mode and name (GM.ini reads back as written);
#   an edit left unsaved is asked about on a mode switch and on Exit;
#   "Default" asks, then puts the factory files back and applies them.
# The DPI and LED pages are not part of this check yet; the mode bar and its dialog change the page.
# Usage: modes_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

cwd=$work/cwd
lay_out_working_folder "$assets" "$skins"
# The mouse starts with a marker byte in every mode, so a mode Apply missed still holds it.
marker=119
write_marked_mouse() {
  for mode in 1 2 3 4 5; do
    printf '[Mode%d]\r\n' "$mode"
    for i in $(seq 0 63); do printf 'Data%d=%d\r\n' "$i" "$marker"; done
  done >"$cwd/virtual-mouse.ini"
}

start_program() {
  (cd "$cwd" && exec "$program") >"$work/program.log" 2>&1 &
  app_pid=$!
}

stop_program() {
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
}

# The window comes up, the connection watch finds the mouse (its first tick is 2.5 s after start)
# and the window is activated, so settings files may be written.
ready_window() {
  wid=$(wait_window) || return 1
  sleep 3.5
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.3
}

click() { xdotool mousemove --window "$wid" "$1" "$2" click "${3:-1}"; }

# Mode N's tile is centred at x 83 + 69 (N - 1), y 560; the commands sit on y 562.
mode3_x=221
mode_y=560
save_x=458
apply_x=528
default_x=691
command_y=562

ini_value() { grep -a -m1 "^$2=" "$1" | tr -d '\r' | cut -d= -f2-; }

wait_applied() {
  for _ in $(seq 150); do
    [[ $(grep -c "=$marker"$'\r'"\$" "$cwd/virtual-mouse.ini" 2>/dev/null || true) == 0 ]] && return 0
    sleep 0.1
  done
  return 1
}

start_xvfb

# 1. Mode 3 picked and renamed, then Save and Apply.
write_marked_mouse
# Hexadecimal values read like decimal ones and Save writes them back in decimal, so the files'
# text shows that Save wrote them, and with the values it had loaded.
sed -i 's/^Data44=.*/Data44=0x2A\r/' "$cwd/data/Mode3_data.ini"
sed -i '/^Speed=/d' "$cwd/configure/Mode3.ini"
printf 'Speed=0x5\r\n' >>"$cwd/configure/Mode3.ini"
start_program
if ready_window; then
  click $mode3_x $mode_y
  sleep 0.5
  click $mode3_x $mode_y 3
  sleep 0.3
  click 246 525 # "Save As Name", just above the tile
  dialog=$(wait_dialog '^Configure New Name$')
  if [[ -n $dialog ]]; then
    pass "right click on the selected mode offers the name dialog"
    xdotool mousemove --window "$dialog" 237 107 click 1
    # The box starts with the mode's name; the click placed the cursor in it.
    xdotool key ctrl+a
    xdotool type --delay 20 "Sniper"
    xdotool mousemove --window "$dialog" 147 182 click 1
    sleep 0.5
  else
    fail "no name dialog"
  fi
  click $save_x $command_y
  sleep 1
  [[ $(ini_value "$cwd/configure/Mode3.ini" Speed) == 5 ]] && pass "Save wrote Mode3.ini" ||
    fail "Mode3.ini Speed after Save: '$(ini_value "$cwd/configure/Mode3.ini" Speed)'"
  [[ $(ini_value "$cwd/data/Mode3_data.ini" Data44) == 42 ]] && pass "Save wrote Mode3_data.ini" ||
    fail "Mode3_data.ini Data44 after Save: '$(ini_value "$cwd/data/Mode3_data.ini" Data44)'"
  click $apply_x $command_y
  if wait_applied; then
    pass "Apply replaced every marker byte of the virtual mouse"
  else
    fail "Apply left marker bytes on the virtual mouse"
  fi
  mismatches=0
  for mode in 1 3 5; do
    for byte in 0 3 7 23 44 63; do
      want=$(section_value "$cwd/data/Mode${mode}_data.ini" "Mode${mode}_data" "Data$byte")
      got=$(section_value "$cwd/virtual-mouse.ini" "Mode$mode" "Data$byte")
      if [[ -z $want || $got != "$want" ]]; then
        fail "mouse mode $mode byte $byte is '$got', the file says '$want'"
        ((mismatches += 1))
      fi
    done
  done
  ((mismatches == 0)) && pass "the mouse holds the image files' bytes"
  stop_program
  [[ $(ini_value "$cwd/configure/GM.ini" Mode3) == Sniper ]] && pass "GM.ini holds the new name" ||
    fail "GM.ini name of mode 3: $(ini_value "$cwd/configure/GM.ini" Mode3)"
  [[ $(ini_value "$cwd/configure/GM.ini" cbMode) == 2 ]] && pass "GM.ini holds mode 3 selected" ||
    fail "GM.ini cbMode: $(ini_value "$cwd/configure/GM.ini" cbMode)"
else
  fail "no window for the Save check"
  cat "$work/program.log"
fi

# 2. A restart reads what was saved: closing again writes it back unchanged (a name or mode that
# was not loaded would be written back as the window's own).
start_program
if ready_window; then
  if [[ -n ${VORLIX_SCREENSHOT_DIR:-} ]]; then
    mkdir -p "$VORLIX_SCREENSHOT_DIR"
    import -window root "$VORLIX_SCREENSHOT_DIR/modes_after_restart.png" 2>/dev/null
  fi
  stop_program
  [[ $(ini_value "$cwd/configure/GM.ini" Mode3) == Sniper && $(ini_value "$cwd/configure/GM.ini" cbMode) == 2 ]] &&
    pass "after a restart mode 3 is selected and named Sniper" || fail "restart lost the saved name or mode"
else
  fail "no window after the restart"
fi

# 2b. An edit is never dropped without a question: leaving the mode asks (Cancel stays, Save
# keeps the edit), and so does Exit (Don't Save ends without writing it).
mode4_x=290
exit_x=594
# The question's answers, in the dialog: Save, Don't Save, Cancel; with two answers the first.
answer_y=126
save_answer_x=55
dont_save_answer_x=147
cancel_answer_x=239
replace_answer_x=101
answer() {
  local question
  question=$(wait_dialog '^Vorlix Driver$') || return 1
  xdotool mousemove --window "$question" "$1" $answer_y click 1
  sleep 0.8
}
# The fifth button label of the Keys page takes "Key Off" from the function menu, which opens on
# the label's left (321, 282).
switch_fifth_button_off() {
  click 618 293
  sleep 0.5
  xdotool mousemove --window "$wid" 380 491 sleep 0.2 mousemove --window "$wid" 380 515 sleep 0.2 click 1
  sleep 0.5
}
start_program
if ready_window; then
  switch_fifth_button_off
  click $mode4_x $mode_y
  if answer $cancel_answer_x; then
    pass "leaving an edited mode asks first"
    [[ $(ini_value "$cwd/configure/Mode3.ini" Key5) != "Key Off" ]] && pass "Cancel wrote nothing" ||
      fail "Cancel wrote the edit"
  else
    fail "no question when leaving an edited mode"
  fi
  click $mode4_x $mode_y
  answer $save_answer_x || fail "no question the second time"
  [[ $(ini_value "$cwd/configure/Mode3.ini" Key5) == "Key Off" ]] && pass "Save kept the edit before the switch" ||
    fail "Mode3.ini Key5 after Save: '$(ini_value "$cwd/configure/Mode3.ini" Key5)'"
  switch_fifth_button_off
  click $exit_x $command_y
  # The edit was not applied either: "Don't Apply" sits where "Don't Save" does.
  if answer $dont_save_answer_x && answer $dont_save_answer_x; then
    for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then
      fail "Don't Save did not end the program"
      stop_program
    else
      pass "Exit asked, and Don't Save ended the program"
      app_pid=
    fi
    [[ $(ini_value "$cwd/configure/Mode4.ini" Key5) != "Key Off" ]] && pass "Don't Save wrote nothing" ||
      fail "Don't Save wrote the edit"
    [[ $(ini_value "$cwd/configure/GM.ini" cbMode) == 3 ]] && pass "GM.ini holds mode 4 selected" ||
      fail "GM.ini cbMode: $(ini_value "$cwd/configure/GM.ini" cbMode)"
  else
    fail "Exit with an edited mode asked nothing"
    stop_program
  fi
else
  fail "no window for the question check"
fi

# 3. Default asks, then puts the factory files back where the user has them, and applies them.
write_marked_mouse
start_program
if ready_window; then
  click $default_x $command_y
  answer $replace_answer_x || fail "Default asked nothing"
  wait_applied && pass "Default applied the factory modes" || fail "Default left marker bytes on the mouse"
  cmp -s "$cwd/configure/Mode3.ini" "$cwd/configure/Default_Mode3.ini" && pass "Mode3.ini is the factory file again" ||
    fail "Mode3.ini differs from its factory file"
  stop_program
  [[ $(ini_value "$cwd/configure/GM.ini" Mode3) == Mode3 ]] && pass "Default restored the mode name" ||
    fail "GM.ini name of mode 3 after Default: $(ini_value "$cwd/configure/GM.ini" Mode3)"
else
  fail "no window for the Default check"
fi

echo "$failures failure(s)"
((failures == 0))
