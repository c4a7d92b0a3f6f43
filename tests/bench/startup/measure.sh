#!/usr/bin/env bash
# Measures the program on the virtual mouse with the full skin set, beside a bare Qt window of the
# same size, on a private Xvfb:
#   start-up: process start to the first paint (both print the moment when VORLIX_REPORT_SHOWN is
#             set), the two started in turn in each run so both see the same machine;
#   peak memory: VmHWM of each after start-up and a stretch of idling;
#   idle CPU: CPU time the program uses over IDLE_SECONDS with the connection watch ticking.
# Usage: measure.sh [vorlix-driver-virtual] [skins folder] [bare_window]
#   (defaults: build/bundle and build/tests/bench/bare_window)
# RUNS (default 10) and IDLE_SECONDS (default 20) change the lengths.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
program=$(realpath "${1:-$root/build/bundle/vorlix-driver-virtual}")
skins=$(realpath "${2:-$(dirname "$program")/skins}")
bare=$(realpath "${3:-$root/build/tests/bench/bare_window}")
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
# A working folder as the first start leaves it: the settings and images beside the skins.
cp -r "$(dirname "$program")/configure" "$(dirname "$program")/data" "$work/cwd/"
export TMPDIR=$work/tmp XDG_RUNTIME_DIR=$work/xdg VORLIX_REPORT_SHOWN=1

# start_and_time <executable>: starts it and waits for its first paint; sets app_pid and shown_ms.
start_and_time() {
  : >"$work/err.log"
  local t0
  t0=${EPOCHREALTIME/./}
  (cd "$work/cwd" && exec "$1") >/dev/null 2>"$work/err.log" &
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
  echo "$1 never drew itself" >&2
  cat "$work/err.log" >&2
  return 1
}

stop_program() {
  kill -TERM "$app_pid"
  wait "$app_pid" || true
  app_pid=
}

# median <numbers...>
median() { printf '%s\n' "$@" | sort -n | sed -n "$((($# + 1) / 2))p"; }
# summary <label> <numbers...>
summary() {
  local label=$1
  shift
  local sorted
  sorted=$(printf '%s\n' "$@" | sort -n)
  echo "  $label: $*"
  echo "    min $(echo "$sorted" | head -1)  median $(median "$@")  max $(echo "$sorted" | tail -1)"
}

# Each run starts the two in turn, the bare window first in odd runs and second in even ones, so
# neither always finds the caches the other warmed.
program_times=()
bare_times=()
for run in $(seq "$runs"); do
  if ((run % 2)); then order=("$bare" "$program"); else order=("$program" "$bare"); fi
  for executable in "${order[@]}"; do
    start_and_time "$executable"
    if [[ $executable == "$program" ]]; then program_times+=("$shown_ms"); else bare_times+=("$shown_ms"); fi
    stop_program
  done
done
echo "start-up to first paint (ms), $runs runs each:"
summary "program    " "${program_times[@]}"
summary "bare window" "${bare_times[@]}"
ratios=()
for i in "${!program_times[@]}"; do
  ratios+=("$(awk -v p="${program_times[$i]}" -v b="${bare_times[$i]}" 'BEGIN { printf "%.2f", p / b }')")
done
awk -v p="$(median "${program_times[@]}")" -v b="$(median "${bare_times[@]}")" -v r="$(median "${ratios[@]}")" \
  'BEGIN { printf "  ratio of the medians %.2f, median of the runs'"'"' ratios %.2f   (goal: at most 1.5)\n", p / b, r }'

# peak_kb: VmHWM of the running process after its start and a few seconds of idling.
peak_kb() { awk '/^VmHWM:/ {print $2}' "/proc/$app_pid/status"; }

start_and_time "$bare"
sleep 3
bare_peak_kb=$(peak_kb)
stop_program

start_and_time "$program"
sleep 3 # past the first watch tick, which finds the virtual mouse
ticks() { awk '{print $14 + $15}' "/proc/$app_pid/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$idle_seconds"
after=$(ticks)
program_peak_kb=$(peak_kb)
rss_kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$app_pid/status")
stop_program

awk -v kb="$program_peak_kb" -v rss="$rss_kb" -v bare="$bare_peak_kb" 'BEGIN {
  printf "peak memory (VmHWM): program %.1f MB (resident at the end %.1f MB), bare window %.1f MB   (goal: at most 42)\n",
         kb / 1024, rss / 1024, bare / 1024 }'
awk -v d=$((after - before)) -v hz="$hz" -v s="$idle_seconds" \
  'BEGIN { printf "idle CPU over %d s: %d ticks of 1/%d s = %.3f%% of a core   (goal: under 0.1)\n", s, d, hz, 100 * d / hz / s }'
