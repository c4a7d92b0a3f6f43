#!/usr/bin/env bash
# Measures the idle follower: `vorlixctl follow` on a virtual mouse, started in the session this
# script runs in (so it follows what this session offers: the window in front, KWin, or the running
# programs), left alone after its first switch:
#   memory: VmRSS and VmHWM (peak) after IDLE_SECONDS of idling (goal: under 15 MB);
#   CPU: the CPU time it used over those seconds, as a share of one core (goal: 0 %), and how often
#        it woke (context switches);
#   then one switch made by a rules file saved anew, and memory again.
# Usage: follow_idle.sh [vorlixctl] [assets folder]   (defaults: build/bundle, assets/)
# IDLE_SECONDS (default 20) changes the length.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
ctl=$(realpath "${1:-$root/build/bundle/vorlixctl}")
assets=$(realpath "${2:-$root/assets}")
idle_seconds=${IDLE_SECONDS:-20}

work=$(mktemp -d)
pid=
cleanup() {
  [[ -n $pid ]] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

in=$work/in
mkdir -p "$in/data" "$in/configure"
for i in 1 2 3 4 5; do cp "$assets/data/Default_Mode${i}_data.ini" "$in/data/Mode${i}_data.ini"; done
cp "$assets/configure/Default_GM.ini" "$in/configure/GM.ini"
save_rules() { printf '%b' "$1" >"$in/configure/Applications.ini.new" && mv "$in/configure/Applications.ini.new" "$in/configure/Applications.ini"; }
save_rules '[Follow]\nEnabled=1\nDefault=3\n'

"$ctl" follow --virtual "$work/mouse.ini" "$in" >"$work/log" 2>&1 &
pid=$!
switches() { grep -c ': switched$' "$work/log" || true; }
wait_switches() {
  for _ in $(seq 200); do
    (($(switches) >= $1)) && return 0
    sleep 0.05
  done
  echo "no switch: $(cat "$work/log")" >&2
  exit 1
}
wait_switches 1

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
status_kb() { awk -v k="$1:" '$1 == k { print $2 }' "/proc/$pid/status"; }
wakeups() { echo $(($(status_kb voluntary_ctxt_switches) + $(status_kb nonvoluntary_ctxt_switches))); }

echo "follower: $(head -1 "$work/log")"
cpu_before=$(cpu_ticks)
wake_before=$(wakeups)
start=$(date +%s.%N)
sleep "$idle_seconds"
elapsed=$(echo "$(date +%s.%N) - $start" | bc -l)
cpu_used=$(($(cpu_ticks) - cpu_before))
woke=$(($(wakeups) - wake_before))
printf 'idle %.1f s: CPU %d ticks (%.2f %% of one core), woken %d times\n' "$elapsed" "$cpu_used" \
  "$(echo "100 * $cpu_used / $ticks / $elapsed" | bc -l)" "$woke"
printf 'memory after idling: VmRSS %.1f MB, VmHWM %.1f MB\n' "$(echo "$(status_kb VmRSS) / 1024" | bc -l)" \
  "$(echo "$(status_kb VmHWM) / 1024" | bc -l)"

save_rules '[Follow]\nEnabled=1\nDefault=4\n'
wait_switches 2
printf 'memory after one more switch: VmRSS %.1f MB, VmHWM %.1f MB\n' \
  "$(echo "$(status_kb VmRSS) / 1024" | bc -l)" "$(echo "$(status_kb VmHWM) / 1024" | bc -l)"
