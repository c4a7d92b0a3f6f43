#!/usr/bin/env bash
# Measures the program on the virtual mouse with the full skin set, on a private Xvfb:
#   start-up: process start to the window's first paint (the program prints the moment when
#             VORLIX_REPORT_SHOWN is set), over several runs;
#   peak memory: VmHWM of the process after start-up and a stretch of idling;
#   idle CPU: CPU time used over IDLE_SECONDS with the connection watch ticking every 2.5 s.
# Usage: measure.sh [vorlix-driver-virtual] [skins folder]   (defaults: build/bundle)
# RUNS (default 10) and IDLE_SECONDS (default 20) change the lengths.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
program=$(realpath "${1:-$root/build/bundle/vorlix-driver-virtual}")
skins=$(realpath "${2:-$(dirname "$program")/skins}")
runs=${RUNS:-10}
idle_seconds=${IDLE_SECONDS:-20}

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
  [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null && wait "$app_pid" 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

for n in $(seq 91 199); do
  [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
  Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  export DISPLAY=:$n
  break
done
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

mkdir -p "$work/cwd" "$work/tmp" "$work/xdg"
chmod 700 "$work/xdg"
ln -s "$skins" "$work/cwd/skins"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/xdg VORLIX_REPORT_SHOWN=1

# Starts the program and waits for its first paint; sets app_pid and shown_ms.
start_and_time() {
  : >"$work/err.log"
  local t0
  t0=${EPOCHREALTIME/./}
  (cd "$work/cwd" && exec "$program") >/dev/null 2>"$work/err.log" &
  app_pid=$!
  # Polling would take CPU from the start being measured: look only after a generous wait.
  sleep 0.8
  for _ in $(seq 100); do
    if grep -q '^vorlix: shown ' "$work/err.log"; then
      local shown
      shown=$(sed -n 's/^vorlix: shown \([0-9]*\)$/\1/p' "$work/err.log" | head -1)
      shown_ms=$(((shown - t0) / 1000))
      return 0
    fi
    sleep 0.1
  done
  echo "the window never drew itself" >&2
  cat "$work/err.log" >&2
  return 1
}

stop_program() {
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=
}

times=()
for _ in $(seq "$runs"); do
  start_and_time
  times+=("$shown_ms")
  stop_program
done
sorted=$(printf '%s\n' "${times[@]}" | sort -n)
median=$(echo "$sorted" | sed -n "$(((runs + 1) / 2))p")
echo "start-up to first paint (ms), $runs runs: ${times[*]}"
echo "  min $(echo "$sorted" | head -1)  median $median  max $(echo "$sorted" | tail -1)   (goal: within 100)"

start_and_time
sleep 3 # past the first watch tick, which finds the virtual mouse
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$idle_seconds"
after=$(ticks)
peak_kb=$(awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status")
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status")
stop_program

awk -v kb="$peak_kb" -v rss="$rss_kb" 'BEGIN { printf "peak memory (VmHWM): %.1f MB, resident at the end %.1f MB   (goal: under 45)\n", kb / 1024, rss / 1024 }'
awk -v d=$((after - before)) -v hz="$hz" -v s="$idle_seconds" \
  'BEGIN { printf "idle CPU over %d s: %d ticks of 1/%d s = %.3f%% of a core   (goal: under 0.1)\n", s, d, hz, 100 * d / hz / s }'
