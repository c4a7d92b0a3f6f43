#!/usr/bin/env bash
# The window programs' command line: a wrong option or argument is refused before any window
# opens, with status 2 and one line naming it and pointing to --help; --help and --version answer
# without a display; Qt's own options reach Qt (-platform offscreen starts the window without any
# display in the environment, and it closes with 0 on a termination request).
# Usage: options_e2e.sh <vorlix-driver> <vorlix-driver-virtual> <skins folder>
set -uo pipefail

programs=("$(realpath "$1")" "$(realpath "$2")")
skins=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

# run <program> <arguments...>: sets $status, $stdout and $stderr; no display in the environment.
run() {
  local program=$1
  shift
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" "$@") \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
  stdout=$(cat "$work/stdout")
  stderr=$(cat "$work/stderr")
}

for program in "${programs[@]}"; do
  name=$(basename "$program")
  # expect_refused <text of the one line> <arguments...>
  expect_refused() {
    local text=$1
    shift
    run "$program" "$@"
    if [[ $status == 2 && $(wc -l <"$work/stderr") == 1 && $stderr == "vorlix-driver: $text (see vorlix-driver --help)" && -z $stdout ]]; then
      pass "$name $* -> 2: $stderr"
    else
      fail "$name $* -> status $status (want 2): $stderr"
    fi
  }
  expect_refused "unknown option '--bogus'" --bogus
  expect_refused "unknown option '-bogus'" -reverse -bogus
  expect_refused "unexpected argument 'Mode1.ini'" Mode1.ini
  expect_refused "-platform needs a value" -platform

  run "$program" --help
  [[ $status == 0 && $stdout == "Usage: vorlix-driver "* && $stdout == *"Exit status:"* && -z $stderr ]] &&
    pass "$name --help" || fail "$name --help: status $status: $stderr"
  run "$program" --bogus --version
  [[ $status == 0 && $stdout == "Vorlix Driver "* ]] && pass "$name --version wins" ||
    fail "$name --version: status $status: $stderr"
done

# Qt's -platform (with two dashes, as Qt also takes it) starts the window with no display set.
mkdir -p "$work/cwd" "$work/xdg"
chmod 700 "$work/xdg"
ln -s "$skins" "$work/cwd/skins"
cp -r "$(dirname "${programs[1]}")/configure" "$(dirname "${programs[1]}")/data" "$work/cwd/"
(cd "$work/cwd" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/xdg" \
  VORLIX_REPORT_SHOWN=1 "${programs[1]}" --platform offscreen -reverse) >/dev/null 2>"$work/window.log" &
app_pid=$!
for _ in $(seq 200); do
  grep -q '^vorlix: shown ' "$work/window.log" && break
  kill -0 "$app_pid" 2>/dev/null || break
  sleep 0.1
done
if grep -q '^vorlix: shown ' "$work/window.log"; then
  pass "--platform offscreen -reverse: the window drew itself"
  kill -TERM "$app_pid"
  wait "$app_pid"
  rc=$?
  [[ $rc == 0 ]] && pass "closed with 0" || fail "closed with $rc"
else
  fail "--platform offscreen: no window: $(cat "$work/window.log")"
fi
app_pid=

((failures == 0)) || exit 1
