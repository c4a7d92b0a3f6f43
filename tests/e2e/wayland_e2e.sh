#!/usr/bin/env bash
# End-to-end checks of the windows on a Wayland compositor (weston, headless, software drawn):
#   the main window shows its skin and, outside its shape, the desktop beneath: not one pixel of
#   its maroon key colour, neither around the skin nor below it;
#   a dialog (the message box of a start beside an instance that does not answer) shows its skin
#   and, outside its rounded shape, the screen as it was;
#   the program asks the compositor for nothing it refuses (no placement, no activation warnings).
# Skips with status 77 only where weston cannot start here.
# Usage: wayland_e2e.sh <vorlix-driver-virtual> <skins folder> <shot_check>
# Environment: VORLIX_E2E_SHOTS, a folder that receives the screenshots.
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
shot_check=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

desktop=204060 # the compositor's background, plain so that a window's every pixel can be told
maroon=800000  # the main window's key colour as drawn
dialog_key=c0dcc0
weston_pid=
second_pid=

stop_all() {
  [[ -n $second_pid ]] && kill -KILL "$second_pid" 2>/dev/null
  [[ -n $app_pid ]] && { kill -CONT "$app_pid"; kill -KILL "$app_pid"; } 2>/dev/null
  [[ -n $weston_pid ]] && kill "$weston_pid" 2>/dev/null
  cleanup
}
trap stop_all EXIT

mkdir -p "$work/run/tmp" "$work/run/xdg" "$work/cwd" "$work/shooter"
chmod 700 "$work/run/xdg"
export TMPDIR=$work/run/tmp XDG_RUNTIME_DIR=$work/run/xdg XDG_CONFIG_HOME=$work/config
unset DISPLAY # Wayland only: nothing may fall back to an X server
ln -s "$skins" "$work/cwd/skins"
write_image_files "$work/cwd/data"
for tool in weston weston-screenshooter; do
  command -v "$tool" >/dev/null || skip "weston cannot start here: $tool is not installed"
done

cat >"$work/weston.ini" <<EOF
[shell]
background-color=0xff$desktop
panel-position=none
EOF
socket=vorlix-e2e-$$
weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --config="$work/weston.ini" \
  --width=1280 --height=1024 >"$work/weston.log" 2>&1 &
weston_pid=$!

# Takes a screenshot into $work/$1.png; the screenshooter names its file by the time.
shoot() {
  rm -f "$work/shooter"/*.png
  (cd "$work/shooter" && WAYLAND_DISPLAY=$socket timeout 10 weston-screenshooter) >/dev/null 2>&1 || return 1
  local file
  file=$(ls "$work/shooter"/*.png 2>/dev/null | head -1)
  [[ -n $file ]] && mv "$file" "$work/$1.png"
}

# Takes screenshots until two in a row are the same and differ from $work/$2.png (the compositor
# has drawn what was asked), within ten seconds; the last one is $work/$1.png.
shoot_settled() {
  local previous=
  for _ in $(seq 40); do
    sleep 0.25
    shoot "$1" || continue
    if ! cmp -s "$work/$1.png" "$work/$2.png"; then
      [[ -n $previous ]] && cmp -s "$work/$1.png" "$previous" && return 0
      cp "$work/$1.png" "$work/previous.png"
      previous=$work/previous.png
    fi
  done
  return 1
}

# The desktop, once the shell has drawn it: the whole screen is its background (the checker finds
# no window). This proves the compositor and its screenshots work.
ready=
for _ in $(seq 50); do
  kill -0 "$weston_pid" 2>/dev/null || break
  if [[ -S $XDG_RUNTIME_DIR/$socket ]] && shoot desktop &&
    [[ $("$shot_check" "$work/desktop.png" "$desktop" "$skins/basemap.png" 1x1 000000 2>&1) == *"no window on the screen"* ]]; then
    ready=1
    break
  fi
  sleep 0.2
done
if [[ -z $ready ]]; then
  tail -5 "$work/weston.log"
  skip "weston cannot start here (headless backend, pixman renderer)"
fi
pass "weston runs headless on socket $socket"

start_program() {
  (cd "$work/cwd" && QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=$socket exec "$program") >>"$work/$1.log" 2>&1 &
}

# Waits for window `$1` (shot $2 over shot $3, log $4) and checks it with the rest of the arguments
# of shot_check: skin, window size, skin key. Usage: check_window <label> <shot> <beneath> <log> ...
check_window() {
  local label=$1 shot=$2 beneath=$3 log=$4 rc
  shift 4
  if ! shoot_settled "$shot" "$beneath"; then
    fail "the $label never appeared on weston"
    cat "$work/$log.log"
    return
  fi
  local under=$work/$beneath.png
  [[ $beneath == desktop ]] && under=$desktop
  "$shot_check" "$work/$shot.png" "$under" "$@" "$maroon" >"$work/$shot.check"
  rc=$?
  sed "s/^/  $label: /" "$work/$shot.check"
  ((rc == 0)) && pass "$label shaped by alpha" || fail "$label on Wayland (see above)"
}

# 1. The main window.
start_program program
app_pid=$!
sleep 3.5 # the connection watch finds the mouse and enables the controls: the window's last change
check_window "main window" main desktop program "$skins/basemap.png" 901x681 "$maroon"

# 2. A dialog: a second start beside the stopped first one finds no answer and says so in a box.
if kill -0 "$app_pid" 2>/dev/null; then
  kill -STOP "$app_pid"
  start_program second
  second_pid=$!
  # The start says why on stderr just before it shows the box.
  for _ in $(seq 50); do grep -q 'does not answer' "$work/second.log" && break; sleep 0.1; done
  check_window "message box" dialog main second "$skins/other.png" 295x158 "$dialog_key"
  kill -KILL "$second_pid" 2>/dev/null
  wait "$second_pid" 2>/dev/null
  second_pid=
  kill -CONT "$app_pid"
fi

# 3. The program ends as usual, and asked the compositor for nothing it does not do.
if kill -0 "$app_pid" 2>/dev/null; then
  kill -TERM "$app_pid"
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$app_pid"
  rc=$?
  [[ $rc == 0 ]] && pass "closed with 0" || fail "closed with $rc"
else
  fail "the program ended early"
  cat "$work/program.log"
fi
app_pid=
# Qt's warnings, not the program's own lines (which name the session).
if grep -iH 'wayland' "$work/program.log" "$work/second.log" | grep -v ':vorlix: '; then
  fail "the compositor was asked for something it does not do (above)"
else
  pass "no warning from Qt's Wayland platform"
fi

if [[ -n ${VORLIX_E2E_SHOTS:-} ]]; then
  mkdir -p "$VORLIX_E2E_SHOTS"
  cp "$work"/main.png "$work"/dialog.png "$VORLIX_E2E_SHOTS/" 2>/dev/null
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all Wayland checks passed"
