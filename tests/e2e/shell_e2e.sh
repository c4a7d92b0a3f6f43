#!/usr/bin/env bash
# End-to-end checks of the program shell on a private X server:
#   the window appears titled "VorlixDriver v1.0", 901 x 681, centred on the screen;
#   a second start ends at once and leaves one window;
#   closing before the window was ever activated writes no settings file;
#   "Apply" on the virtual mouse reaches it;
#   a display that cannot be reached, or is lost, ends the program without a crash;
#   a start that cannot go on (working folder deleted, lock folder taken by another user, a running
#   instance that does not answer) says why and ends with a non-zero status, never hangs;
#   files planted in the shared temp folder under the names a start computes change nothing;
#   a start with no thread to be had still shows the window.
# Usage: shell_e2e.sh <vorlix-driver-virtual> <skins folder>
# Environment: VORLIX_NO_THREADS, the preload library that fails thread creation;
# VORLIX_HIDRAW_PROGRAM, the program on hidraw (checked too where a check fits both).
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

# The program's instance lock and socket live in TMPDIR, so this run never meets another one.
mkdir -p "$work/run/tmp" "$work/run/xdg" "$work/cwd"
chmod 700 "$work/run/xdg"
export TMPDIR=$work/run/tmp XDG_RUNTIME_DIR=$work/run/xdg
# The pointer settings store of this run, never the user's own.
export XDG_CONFIG_HOME=$work/config
ln -s "$skins" "$work/cwd/skins"
write_image_files "$work/cwd/data"

start_program() {
  (cd "$work/cwd" && exec "$program") >"$work/program.log" 2>&1 &
  app_pid=$!
}

start_xvfb

# 1. The window.
start_program
if wid=$(wait_window); then
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  want_x=$((screen_w / 2 - 901 / 2))
  want_y=$((screen_h / 2 - 681 / 2))
  if [[ $WIDTH == 901 && $HEIGHT == 681 ]]; then pass "window is 901 x 681"; else fail "window is ${WIDTH} x ${HEIGHT}"; fi
  if [[ $X == "$want_x" && $Y == "$want_y" ]]; then pass "window centred at $X,$Y"; else fail "window at $X,$Y, want $want_x,$want_y"; fi
  name=$(xdotool getwindowname "$wid")
  [[ $name == "VorlixDriver v1.0" ]] && pass "title \"$name\"" || fail "title \"$name\""
else
  fail "no window titled VorlixDriver v1.0 appeared"
  cat "$work/program.log"
fi

# 2. A second start hands over and ends at once.
t0=$(date +%s%N)
(cd "$work/cwd" && timeout 10 "$program") >"$work/second.log" 2>&1
rc=$?
ms=$((($(date +%s%N) - t0) / 1000000))
[[ $rc == 0 ]] && pass "second start ended with 0 after $ms ms" || fail "second start ended with $rc after $ms ms"
((ms < 2000)) || fail "second start took $ms ms"
sleep 0.3
count=$(window_ids | wc -l)
[[ $count == 1 ]] && pass "one window after the second start" || fail "$count windows after the second start"
if kill -0 "$app_pid" 2>/dev/null; then
  pass "first instance still runs"
else
  fail "first instance ended"
  cat "$work/program.log"
fi

# 3. Closing before any activation writes no settings file. The second start raised the first
# window, which activates it, so a fresh instance that nobody touches is closed here, in a folder
# without configure/.
mkdir -p "$work/cwd/configure" # the raised window writes GM.ini on its close
kill -TERM "$app_pid"
wait "$app_pid" 2>/dev/null
rm -rf "$work/cwd/configure"
start_program
wait_window >/dev/null || fail "no window for the close check"
kill -TERM "$app_pid"
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$app_pid" 2>/dev/null; then
  fail "program did not close on request"
else
  wait "$app_pid"
  rc=$?
  [[ $rc == 0 ]] && pass "closed with 0" || fail "closed with $rc"
fi
app_pid=
written=$(cd "$work/cwd" && find . -path ./skins -prune -o -newer data/Mode5_data.ini -type f -print |
  grep -v '^./virtual-mouse.ini$' || true)
[[ -z $written ]] && pass "no settings file written" || fail "files written before activation: $written"
[[ ! -e $work/cwd/configure ]] && pass "configure folder not created" || fail "configure folder created"

# 4. A display that cannot be reached ends the start with an error, not a crash.
(cd "$work/cwd" && DISPLAY=:0.99 timeout 10 "$program") >"$work/nodisplay.log" 2>&1
rc=$?
[[ $rc == 1 ]] && pass "unreachable display ended the start with 1" || fail "unreachable display: status $rc"

# 5. Apply on the virtual mouse: once the connection watch found it (its first tick comes 2.5 s
# after start), a click on "Apply" rewrites all ten macro slots (the modes follow only when a mode
# is selected, and a first start selects none). The mouse starts with a marker byte in every
# macro slot, so a slot Apply missed still holds it.
marker=119
{
  for slot in $(seq 0 9); do
    printf '[Macro%d]\r\n' "$slot"
    for i in $(seq 0 127); do printf 'Data%d=%d\r\n' "$i" "$marker"; done
  done
} >"$work/cwd/virtual-mouse.ini"
# From here on the folder has configure/ as the bundle has it, so a close can write GM.ini.
mkdir -p "$work/cwd/configure"
start_program
if wid=$(wait_window); then
  sleep 3.5
  xdotool mousemove --window "$wid" 528 562 click 1
  applied=
  for _ in $(seq 150); do
    left=$(grep -c "=$marker"$'\r'"\$" "$work/cwd/virtual-mouse.ini" 2>/dev/null || true)
    [[ $left == 0 ]] && { applied=1; break; }
    sleep 0.1
  done
  if [[ -n $applied ]]; then
    pass "Apply rewrote every macro slot of the virtual mouse"
  else
    stale=$(grep -B1 -m3 "=$marker"$'\r'"\$" "$work/cwd/virtual-mouse.ini" | head -3 | tr -d '\r' | tr '\n' ' ')
    fail "Apply left $left marker bytes on the virtual mouse ($stale...)"
  fi
  # Apply's last step writes the pointer store: what the System page shows, Xvfb's pointer (the
  # middle speed, precision on, as the X server starts) and the mode's double-click speed 10 and
  # wheel 3, which the X server does not hold.
  store=$XDG_CONFIG_HOME/vorlix-driver/pointer.ini
  expected=$'[Control Panel\\Mouse]\r\nMouseSensitivity=10\r\nMouseSpeed=1\r\nMouseThreshold1=6\r\nMouseThreshold2=10\r\nDoubleClickSpeed=270\r\n[Control Panel\\Desktop]\r\nWheelScrollLines=3\r'  # as $(cat) gives it: no last line feed
  for _ in $(seq 50); do
    [[ -f $store && $(cat "$store") == "$expected" ]] && break
    sleep 0.1
  done
  if [[ -f $store && $(cat "$store") == "$expected" ]]; then
    pass "Apply wrote the pointer settings store"
  else
    fail "pointer store after Apply: $(tr -d '\r' <"$store" 2>/dev/null | tr '\n' ' ')"
  fi
  kill -0 "$app_pid" 2>/dev/null && pass "program runs on after Apply" || fail "program ended during Apply"
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
else
  fail "no window for the Apply check"
fi

# 6. Losing the display ends the program without a crash.
start_program
if wait_window >/dev/null; then
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "program still runs after its display went away"
  else
    wait "$app_pid"
    rc=$?
    ((rc < 128)) && pass "display loss ended the program with $rc" || fail "display loss killed the program (status $rc)"
  fi
  app_pid=
else
  fail "no window for the display-loss check"
fi

box_ids() { xdotool search --onlyvisible --name '^Vorlix Driver$' 2>/dev/null; }

# Runs a start that must fail: its message box appears and is answered with Return, and the start
# ends with a non-zero status and the text on stderr. Usage: failing_start <label> <text> <cmd...>
failing_start() {
  local label=$1 text=$2
  shift 2
  local t0 pid rc boxed= ms
  t0=$(date +%s%N)
  "$@" >"$work/failing.log" 2>&1 &
  pid=$!
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    local box
    box=$(box_ids | head -1)
    if [[ -n $box ]]; then
      boxed=1
      ms=$((($(date +%s%N) - t0) / 1000000))
      xdotool windowfocus --sync "$box" key Return 2>/dev/null
      break
    fi
    sleep 0.1
  done
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "$label: start still running after 15 s"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    cat "$work/failing.log"
    return
  fi
  wait "$pid"
  rc=$?
  [[ -n $boxed ]] && pass "$label: message box shown after $ms ms" || fail "$label: no message box"
  ((rc != 0 && rc < 128)) && pass "$label: ended with $rc" || fail "$label: ended with $rc"
  grep -qF -- "$text" "$work/failing.log" && pass "$label: says \"$text\"" ||
    { fail "$label: stderr lacks \"$text\""; cat "$work/failing.log"; }
}

start_xvfb

# 7. A working folder deleted under the start stops it with a reason, for both programs.
programs=("$program")
[[ -n ${VORLIX_HIDRAW_PROGRAM:-} ]] && programs+=("$(realpath "$VORLIX_HIDRAW_PROGRAM")")
for p in "${programs[@]}"; do
  mkdir -p "$work/gone"
  failing_start "$(basename "$p") in a deleted folder" "its working folder cannot be found" \
    bash -c 'cd "$1" && rmdir "$1" && exec "$2"' _ "$work/gone" "$p"
done
[[ ! -e /skins && ! -e /configure ]] && pass "nothing looked for or made at /" || fail "files at / after the start"

# 8. A running instance that does not answer (stopped) is reported, not waited for.
start_program
if wait_window >/dev/null; then
  kill -STOP "$app_pid"
  failing_start "start beside a stopped instance" "Vorlix Driver is already running but does not answer." \
    bash -c 'cd "$1" && exec "$2"' _ "$work/cwd" "$program"
  kill -CONT "$app_pid"
  kill -TERM "$app_pid"
  wait "$app_pid" 2>/dev/null
  app_pid=
else
  fail "no window for the stopped-instance check"
fi

# 9. What another user can plant in the shared temp folder under the names a start computes there.
uid=$(id -u)
old_name="vorlix-$uid-$(printf 'VorlixDriver v1.0\n%s' "$uid" | sha1sum | cut -c1-12)"
mkfifo "$TMPDIR/$old_name.lock"
start_program
if wait_window >/dev/null; then pass "a FIFO planted in the temp folder does not hold up the start"; else
  fail "no window with a FIFO planted in the temp folder"; fi
kill -TERM "$app_pid" 2>/dev/null
wait "$app_pid" 2>/dev/null
app_pid=
rm -f "$TMPDIR/$old_name.lock"
# Without a runtime folder the program keeps its own in the temp folder; another user who made it
# first makes the start fail with words.
if ((uid == 0)); then
  planted=$work/run/planted
  mkdir -p "$planted/vorlix-$uid"
  mkfifo "$planted/vorlix-$uid/$old_name.lock"
  chown -R 65534 "$planted/vorlix-$uid"
  failing_start "lock folder planted by another user" "belongs to another user" \
    env -u XDG_RUNTIME_DIR TMPDIR="$planted" bash -c 'cd "$1" && exec "$2"' _ "$work/cwd" "$program"
else
  echo "skip: a folder of another user needs root"
fi

# 10. No thread to be had when the first pictures are to be decoded: they decode on the GUI
# thread and the window comes up.
if [[ -n ${VORLIX_NO_THREADS:-} ]]; then
  (cd "$work/cwd" && QT_QPA_PLATFORM=offscreen VORLIX_REPORT_SHOWN=1 LD_PRELOAD=$VORLIX_NO_THREADS \
    exec "$program") >"$work/nothreads.log" 2>&1 &
  app_pid=$!
  for _ in $(seq 100); do grep -q '^vorlix: shown' "$work/nothreads.log" && break; kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  if grep -q '^vorlix: shown' "$work/nothreads.log"; then
    pass "window shown with no thread to be had"
    kill -TERM "$app_pid"
  else
    fail "no window with no thread to be had"
    cat "$work/nothreads.log"
  fi
  wait "$app_pid"
  rc=$?
  [[ $rc == 0 ]] && pass "no-thread start closed with 0" || fail "no-thread start ended with $rc"
  app_pid=
else
  echo "skip: VORLIX_NO_THREADS not given"
fi

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all shell checks passed"
