#!/usr/bin/env bash
# The desktop's pointer settings around "Apply", on a private X server with the virtual mouse:
# an Apply that follows no change on the System page leaves the X server's pointer control,
# GNOME's keys (GSettings' keyfile backend) and Plasma's files byte for byte as they were, also
# under a comma locale; a control moved on the System page changes its own value only.
# Usage: desktop_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

cwd=$work/cwd
lay_out_working_folder "$assets" "$skins"
mouse=$cwd/virtual-mouse.ini
start_xvfb

# Window pixels: "Apply", the System tab, and the page's "Enhance pointer precision".
apply_x=528
command_y=562
system_tab=(740 116)
precision=(520 310)
speed_7=(683 266)        # "Mouse Pointer Speed" at 7
double_click_2=(523 189) # "Mouse Double-click Speed" at 2

click() { xdotool mousemove --window "$wid" "$1" "$2" click 1; }

# Starts the program with the environment given as arguments and waits for its window and for
# the connection watch to find the mouse (its first tick is 2.5 s after start).
start_program() {
  (cd "$cwd" && exec env "$@" "$program") >"$work/program.log" 2>&1 &
  app_pid=$!
  wid=$(wait_window) || return 1
  sleep 3.5
  xdotool windowfocus --sync "$wid" 2>/dev/null
  sleep 0.3
}

stop_program() {
  kill "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=
}

# Clicks "Apply" and waits until the mouse took the modes and its file rests; the pointer settings
# are Apply's last step, right after.
apply() {
  local before stamp rested=0
  before=$(writes)
  click $apply_x $command_y
  for _ in $(seq 200); do
    if [[ $(writes) != "$before" ]]; then
      [[ $(stat -c %Y.%y "$mouse") == "${stamp:-}" ]] && rested=$((rested + 1)) || rested=0
      ((rested >= 15)) && { sleep 0.5; return 0; }
    fi
    stamp=$(stat -c %Y.%y "$mouse" 2>/dev/null)
    sleep 0.1
  done
  return 1
}

pointer_control() { xset q | grep -A1 '^Pointer Control'; }
# Plasma's two files in folder `$1`, with their bytes' digests.
digests() { (cd "$1" && sha256sum kcminputrc kdeglobals); }

# The X server alone.
control=$(pointer_control)
start_program || fail "no window (X11)"
apply || fail "Apply did not end (X11)"
[[ $(pointer_control) == "$control" ]] && pass "X11: Apply left the pointer control as it was" ||
  fail "X11: the pointer control changed: $(pointer_control) (was $control)"
stop_program

# GNOME: values its own page sets and ours cannot show exactly.
gnome=(XDG_CURRENT_DESKTOP=GNOME XDG_SESSION_TYPE=x11 GSETTINGS_BACKEND=keyfile XDG_CONFIG_HOME=$work/gnome)
schema=org.gnome.desktop.peripherals.mouse
env "${gnome[@]}" gsettings set $schema speed 0.05
env "${gnome[@]}" gsettings set $schema accel-profile default
env "${gnome[@]}" gsettings set $schema double-click 450
keyfile=$work/gnome/glib-2.0/settings/keyfile
before=$(sha256sum <"$keyfile")
start_program "${gnome[@]}" || fail "no window (GNOME)"
apply || fail "Apply did not end (GNOME)"
[[ $(sha256sum <"$keyfile") == "$before" ]] && pass "GNOME: Apply left the keys byte for byte" ||
  fail "GNOME: the keys changed: $(cat "$keyfile")"
click "${system_tab[@]}"
sleep 0.3
click "${precision[@]}"
sleep 0.3
apply || fail "second Apply did not end (GNOME)"
got=$(env "${gnome[@]}" gsettings get $schema accel-profile),$(env "${gnome[@]}" gsettings get $schema speed),$(
  env "${gnome[@]}" gsettings get $schema double-click)
[[ $got == "'flat',0.050000000000000003,450" || $got == "'flat',0.05,450" ]] &&
  pass "GNOME: precision turned off, speed and double-click kept" || fail "GNOME after precision: $got"
stop_program

# Plasma on X11 under a comma locale: its files as Plasma left them.
kde=$work/kde
mkdir -p "$kde"
printf '[Mouse]\nXLbInptAccelProfileFlat=false\nXLbInptPointerAcceleration=0.05\n' >"$kde/kcminputrc"
printf '[KDE]\nDoubleClickInterval=450\nWheelScrollLines=4\n' >"$kde/kdeglobals"
files=$(digests "$kde")
control=$(pointer_control)
start_program XDG_CURRENT_DESKTOP=KDE XDG_SESSION_TYPE=x11 XDG_CONFIG_HOME="$kde" LANG=de_DE.UTF-8 \
  LC_ALL=de_DE.UTF-8 || fail "no window (Plasma)"
apply || fail "Apply did not end (Plasma)"
[[ $(digests "$kde") == "$files" ]] && pass "Plasma: Apply left kcminputrc and kdeglobals byte for byte" ||
  fail "Plasma: the files changed: $(cat "$kde/kcminputrc" "$kde/kdeglobals")"
[[ $(pointer_control) == "$control" ]] && pass "Plasma: Apply left the pointer control as it was" ||
  fail "Plasma: the pointer control changed: $(pointer_control) (was $control)"
# What it writes, KConfig reads as the page shows it, whatever the locale.
click "${system_tab[@]}"
sleep 0.3
for control in speed_7 precision double_click_2; do
  declare -n at=$control
  click "${at[@]}"
  sleep 0.3
done
apply || fail "second Apply did not end (Plasma)"
read_kde() { kreadconfig5 --file "$kde/$1" --group "$2" --key "$3"; }
got=$(read_kde kcminputrc Mouse XLbInptPointerAcceleration),$(read_kde kcminputrc Mouse XLbInptAccelProfileFlat),$(
  read_kde kdeglobals KDE DoubleClickInterval),$(read_kde kdeglobals KDE WheelScrollLines)
[[ $got == "0.400,true,830,4" ]] && pass "Plasma: kreadconfig5 reads speed 0.4, flat, 830 ms and the wheel kept" ||
  fail "Plasma: kreadconfig5 reads $got"
stop_program

((failures == 0)) || exit 1
