#!/usr/bin/env bash
# End-to-end check of the button assignment on a private X server with the virtual mouse:
#   Key2 gets "Copy" through the function menu (button label, "Office Command", "Copy") and Key4
#   the macro "Jump" through the macro picker, all with real pointer moves and clicks at the
#   window's places; "Right Key" on Key1 brings the left-key warning and Key1 keeps "Left Key";
#   "Apply" then leaves the three slots and Jump's macro image on the virtual mouse.
# Usage: keys_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder> <macro files folder>
set -uo pipefail

source_program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
macros=$(realpath "$4")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

cwd=$work/cwd
lay_out_working_folder "$assets" "$skins"
export XDG_CONFIG_HOME=$work/run/config
mkdir -p "$work/bin/Macro"
# The Macro folder lies next to the executable: a copy of the program gets a folder of its own,
# holding two macros (Fire, Jump: device slots 0 and 1).
cp "$source_program" "$work/bin/"
program=$work/bin/$(basename "$source_program")
cp "$macros"/*.spm "$work/bin/Macro/"
marker=119
{
  for mode in 1 2 3 4 5; do
    printf '[Mode%d]\r\n' "$mode"
    for i in $(seq 0 63); do printf 'Data%d=%d\r\n' "$i" "$marker"; done
  done
  for slot in $(seq 0 9); do
    printf '[Macro%d]\r\n' "$slot"
    for i in $(seq 0 127); do printf 'Data%d=%d\r\n' "$i" "$marker"; done
  done
} >"$cwd/virtual-mouse.ini"

section_bytes() { # file section first last
  local out=() i
  for i in $(seq "$3" "$4"); do out+=("$(section_value "$1" "$2" "Data$i")"); done
  echo "${out[*]}"
}
click() { xdotool mousemove --window "$wid" "$1" "$2" sleep 0.2 click 1; sleep 0.3; }
hover() { xdotool mousemove --window "$wid" "$1" "$2"; sleep 0.3; }
shot() {
  [[ -n ${VORLIX_SCREENSHOT_DIR:-} ]] || return 0
  mkdir -p "$VORLIX_SCREENSHOT_DIR"
  import -window root "$VORLIX_SCREENSHOT_DIR/$1.png" 2>/dev/null
}

start_xvfb
(cd "$cwd" && exec "$program") >"$work/program.log" 2>&1 &
app_pid=$!
if ! wid=$(wait_window); then
  fail "no window"
  cat "$work/program.log"
  exit 1
fi
# The connection watch's first tick (2.5 s) enables the button labels.
sleep 3.5
xdotool windowfocus --sync "$wid" 2>/dev/null
sleep 0.3

# Places in window pixels: the page at (414, 144); Key2 centred at (619, 235), Key4 at (619, 323).
# The menu opens left of the label (321, 224 for Key2), lifted clear of the commands for Key4; its
# rows are 24.25 apart from top 4; a sub-panel opens level with its category row, on the menu's left,
# its right edge 22 pixels into the menu (its left at 156).
click 619 235                 # Key2
hover 393 288                 # "Office Command" (row 2)
hover 228 292                 # "Copy", first row of the office panel at (156, 277)
shot keys_menu_office_copy
click 228 292
click 619 323                 # Key4: the menu at (321, 290)
hover 393 329                 # "Gaming Configuration" (row 1): its panel at (156, 318)
hover 228 430                 # "Macro" (row 4)
shot keys_menu_gaming_macro
click 228 430
dialog=$(wait_dialog '^Macro Select$')
if [[ -n $dialog ]]; then
  pass "the Macro row opens the macro picker"
  xdotool mousemove --window "$dialog" 123 78 click 1 # the list
  sleep 0.4
  xdotool key Down Down Return
  sleep 0.3
  shot keys_macro_picker
  xdotool mousemove --window "$dialog" 86 123 click 1 # "OK"
  sleep 0.5
else
  fail "no macro picker"
fi

# Key1 (centred at 619, 207) is the only "Left Key": "Right Key" from "Mouse Keys" is refused.
click 619 207
hover 393 211                 # "Mouse Keys" (row 0): its panel at (156, 200)
click 228 264                 # "Right Key" (row 2)
warning=$(wait_dialog "^Please Keep One 'Left Key'!\$")
if [[ -n $warning ]]; then
  pass "taking the Left Key off Key1 shows the warning"
  shot keys_left_key_warning
  xdotool mousemove --window "$warning" 134 108 click 1 # "OK"
  sleep 0.5
else
  fail "no left-key warning"
fi

click 528 562 # Apply
applied=
for _ in $(seq 150); do
  [[ $(grep -c "=$marker"$'\r'"\$" "$cwd/virtual-mouse.ini" 2>/dev/null || true) == 0 ]] && { applied=1; break; }
  sleep 0.1
done
[[ -n $applied ]] && pass "Apply replaced every marker byte" || fail "Apply left marker bytes on the virtual mouse"

# The first start selects the mode GM.ini names (cbMode is 0-based); Apply sends its image.
mode=$(( $(grep -a -m1 '^cbMode=' "$cwd/configure/GM.ini" | tr -d '\r' | cut -d= -f2) + 1 ))
got=$(section_bytes "$cwd/virtual-mouse.ini" "Mode$mode" 8 10)
[[ $got == "1 1 0" ]] && pass "Key1's slot on the mouse is the Left Key again (1 1 0)" || fail "Key1's slot: '$got'"
got=$(section_bytes "$cwd/virtual-mouse.ini" "Mode$mode" 11 13)
[[ $got == "3 1 6" ]] && pass "Key2's slot on the mouse holds Copy (3 1 6)" || fail "Key2's slot: '$got'"
got=$(section_bytes "$cwd/virtual-mouse.ini" "Mode$mode" 17 19)
[[ $got == "9 1 0" ]] && pass "Key4's slot on the mouse holds macro slot 1 (9 1 0)" || fail "Key4's slot: '$got'"
# Jump's image (its repeat byte 0 follows the macro page's settings): one step pressing Space
# (usage 0x2C) for 50 ms, then the release.
want="2 2 4 0 44 1$(printf ' 0%.0s' $(seq 7 127))"
got=$(section_bytes "$cwd/virtual-mouse.ini" Macro1 1 127)
[[ $got == "$want" ]] && pass "macro slot 1 holds Jump's image" || fail "macro slot 1: '${got:0:40}...'"

kill -0 "$app_pid" 2>/dev/null && pass "program runs on" || fail "program ended"
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null
app_pid=
# The labels' texts reach the mode's settings in GM.ini when the window closes.
[[ $(grep -a -m1 '^Key2=' "$cwd/configure/GM.ini" | tr -d '\r') == "Key2=Copy" ]] && pass "GM.ini keeps Key2=Copy" ||
  fail "GM.ini Key2: $(grep -a -m1 '^Key2=' "$cwd/configure/GM.ini")"
[[ $(grep -a -m1 '^Key1=' "$cwd/configure/GM.ini" | tr -d '\r') == "Key1=Left Key" ]] && pass "GM.ini keeps Key1=Left Key" ||
  fail "GM.ini Key1: $(grep -a -m1 '^Key1=' "$cwd/configure/GM.ini")"
[[ $(grep -a -m1 '^Key4=' "$cwd/configure/GM.ini" | tr -d '\r') == "Key4=Jump" ]] && pass "GM.ini keeps Key4=Jump" ||
  fail "GM.ini Key4: $(grep -a -m1 '^Key4=' "$cwd/configure/GM.ini")"

echo "$failures failure(s)"
((failures == 0))
