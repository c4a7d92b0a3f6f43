#!/usr/bin/env bash
# The window as a screen reader sees it: the AT-SPI bus and registry on a private session bus, the
# program on a private X server with the virtual mouse, and pyatspi walking its tree
# (atspi_walk.py). Skipped (77) where the AT-SPI packages are missing.
# Usage: atspi_e2e.sh <vorlix-driver-virtual> <skins folder> <assets folder>
set -uo pipefail

program=$(realpath "$1")
skins=$(realpath "$2")
assets=$(realpath "$3")
here=$(dirname "$(realpath "$0")")
source "$here/e2e_lib.sh"

launcher=/usr/libexec/at-spi-bus-launcher
[[ -x $launcher && -x /usr/libexec/at-spi2-registryd ]] || skip "at-spi2-core is not installed"
# Debian's own Python, where python3-pyatspi installs (a python3 earlier on PATH may be another).
python=/usr/bin/python3
[[ -x $python ]] || python=python3
"$python" -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
command -v dbus-daemon >/dev/null || skip "dbus-daemon is not installed"

cwd=$work/cwd
lay_out_working_folder "$assets" "$skins"
mouse=$cwd/virtual-mouse.ini

start_xvfb
# A session bus of our own, so the test neither reads nor disturbs the user's desktop.
bus_pid=
launcher_pid=
stop_buses() {
  [[ -n $launcher_pid ]] && kill "$launcher_pid" 2>/dev/null
  [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null
  cleanup
}
trap stop_buses EXIT
read -r DBUS_SESSION_BUS_ADDRESS bus_pid < <(dbus-daemon --session --fork --print-address=1 --print-pid=1 | paste -sd' ')
export DBUS_SESSION_BUS_ADDRESS
[[ -n $DBUS_SESSION_BUS_ADDRESS ]] || { fail "no session bus"; exit 1; }
unset AT_SPI_BUS_ADDRESS
"$launcher" --launch-immediately >"$work/launcher.log" 2>&1 &
launcher_pid=$!
for _ in $(seq 50); do
  gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress \
    >/dev/null 2>&1 && break
  sleep 0.1
done
# What a screen reader does when it starts: accessibility on for every program of the session.
gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus \
  --method org.freedesktop.DBus.Properties.Set org.a11y.Status IsEnabled '<true>' >/dev/null 2>&1

(cd "$cwd" && exec "$program") >"$work/program.log" 2>&1 &
app_pid=$!
wait_window >/dev/null || { fail "no window"; cat "$work/program.log"; exit 1; }

if ! timeout 120 "$python" "$here/atspi_walk.py" "$mouse" "VorlixDriver v1.0"; then
  fail "the AT-SPI walk"
  echo "--- program log"
  cat "$work/program.log"
fi
((failures == 0)) || exit 1
echo "all passed"
