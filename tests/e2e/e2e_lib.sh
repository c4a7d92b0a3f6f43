# Helpers of the end-to-end scripts: results, a private Xvfb, the program's window, and a
# temporary folder $work removed at exit with the program and the X server.
screen_w=1280
screen_h=1024
caption='^VorlixDriver v1\.0$'

work=$(mktemp -d)
xvfb_pid=
app_pid=
failures=0

cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pass() { echo "ok: $*"; }
# Ends the script as skipped (status 77), where what it needs cannot run here.
skip() {
  echo "skip: $*"
  exit 77
}

start_xvfb() {
  for n in $(seq 91 199); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${screen_w}x${screen_h}x24" -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 50); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        # An X11 session of its own, whatever session runs the tests.
        export DISPLAY=":$n" XDG_SESSION_TYPE=x11
        unset WAYLAND_DISPLAY
        return 0
      fi
      kill -0 "$xvfb_pid" 2>/dev/null || break
      sleep 0.1
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  done
  echo "no free display for Xvfb"
  exit 1
}

window_ids() { xdotool search --onlyvisible --name "$caption" 2>/dev/null; }

wait_window() {
  for _ in $(seq 100); do
    local ids
    ids=$(window_ids)
    [[ -n $ids ]] && { echo "$ids" | head -1; return 0; }
    kill -0 "$app_pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}


# The first visible window whose title matches `$1`, within five seconds.
wait_dialog() {
  local id
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [[ -n $id ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# A working folder $cwd as a new bundle lays it out, from the assets folder `$1` and the skins
# folder `$2`: factory files and working copies of them; private runtime and temporary folders.
lay_out_working_folder() {
  mkdir -p "$work/run/tmp" "$work/run/xdg" "$cwd/configure" "$cwd/data"
  chmod 700 "$work/run/xdg"
  export TMPDIR=$work/run/tmp XDG_RUNTIME_DIR=$work/run/xdg
  ln -s "$2" "$cwd/skins"
  local dir file
  for dir in configure data; do
    for file in "$1/$dir"/Default_*; do
      cp "$file" "$cwd/$dir/"
      cp "$file" "$cwd/$dir/$(basename "$file" | sed 's/^Default_//')"
    done
  done
}

# The program `$1` copied to $bin with the key-watcher library it loads from its own folder (the
# Macro folder is made next to the executable: a copy keeps the build tree clean), and the
# working folder $cwd laid out from the assets `$2` and the skins `$3` of the build.
copy_program_with_macros() {
  bin=$work/bin
  cwd=$work/cwd
  mkdir -p "$bin"
  cp "$1" "$(dirname "$3")/watchdll.so" "$bin/"
  lay_out_working_folder "$2" "$3"
}

# The five image files a new bundle has, all bytes 0 but the mode's number, in folder `$1`:
# without them the start says that no mode can be sent.
write_image_files() {
  mkdir -p "$1"
  local mode byte
  for mode in 1 2 3 4 5; do
    {
      printf '[Mode%d_data]\r\nData0=%d\r\n' "$mode" "$mode"
      for byte in $(seq 1 63); do printf 'Data%d=0\r\n' "$byte"; done
    } >"$1/Mode${mode}_data.ini"
  done
}

# The value of key `$3` in section `$2` of INI file `$1`.
section_value() { awk -v s="[$2]" -v k="$3=" '$0 ~ /^\[/ { on = ($0 == s "\r" || $0 == s) } on && index($0, k) == 1 { sub(/\r$/, ""); print substr($0, length(k) + 1); exit }' "$1"; }

# The virtual mouse's write counts per mode ("1,1,1,1,1"); its file is $mouse.
writes() { section_value "$mouse" Device ModeWrites 2>/dev/null; }

# Waits up to 20 s for the mouse's write counts to read `$1` and for Apply to end: the mouse's file
# is rewritten with every write it takes, so it rests once the macro slots are written too.
wait_writes() {
  local stamp rested=0
  for _ in $(seq 200); do
    if [[ $(writes) == "$1" ]]; then
      [[ $(stat -c %Y.%y "$mouse") == "${stamp:-}" ]] && rested=$((rested + 1)) || rested=0
      ((rested >= 15)) && return 0
    fi
    stamp=$(stat -c %Y.%y "$mouse" 2>/dev/null)
    sleep 0.1
  done
  return 1
}

# wait_for <description> <command...>: passes once the command succeeds, polled for up to 15 s;
# fails otherwise, adding what the script's `wait_detail` prints, when it has one.
wait_for() {
  local what=$1
  shift
  for _ in $(seq 300); do
    "$@" && { pass "$what"; return 0; }
    sleep 0.05
  done
  if declare -F wait_detail >/dev/null; then fail "$what ($(wait_detail))"; else fail "$what"; fi
  return 1
}
