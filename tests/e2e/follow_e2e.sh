#!/usr/bin/env bash
# vorlixctl follow on the virtual mouse kept in a file, run in the background as the user unit runs
# it: at start it selects the mode for the application in front (the rules' Default while no rule
# names one); a program of a rule's name started and ended switches to its mode and back (where the
# running programs tell the application in front); a rules file saved anew is read again, its bad
# line told once; a busy mouse is tried again until free; an unplugged mouse is waited for and
# given the mode on its return; another writer's switch stands until something changes the wanted
# mode; a second follower of the mouse is refused; TERM ends it with status 0. Every wait is bounded
# and polls a file.
# Usage: follow_e2e.sh <vorlixctl> <assets folder>
set -uo pipefail

ctl=$(realpath "$1")
assets=$(realpath "$2")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

mouse=$work/virtual-mouse.ini
in=$work/in
rules=$in/configure/Applications.ini
log=$work/follow.log
mkdir -p "$in/data" "$in/configure"
for i in 1 2 3 4 5; do cp "$assets/data/Default_Mode${i}_data.ini" "$in/data/Mode${i}_data.ini"; done
cp "$assets/configure/Default_GM.ini" "$in/configure/GM.ini"

# Saves the rules as the window does: a new file renamed over the old one.
save_rules() {
  printf '%b' "$1" >"$rules.new" && mv "$rules.new" "$rules"
}
active() { section_value "$mouse" Device ActiveMode 2>/dev/null; }
# What a failed wait adds: the follower's log.
wait_detail() { echo "log: $(tr '\n' '|' <"$log")"; }
active_is() { [[ $(active) == "$1" ]]; }
logged() { grep -qF -- "$1" "$log"; }
logged_times() { [[ $(grep -cF -- "$1" "$log") == "$2" ]]; }

save_rules '[Follow]\nEnabled=1\nDefault=3\n[Applications]\nvorlixgame=5\n'
# No display: the running programs tell the application in front, whatever session runs the tests.
env -u DISPLAY -u WAYLAND_DISPLAY XDG_SESSION_TYPE=tty XDG_CURRENT_DESKTOP= \
  "$ctl" follow --virtual "$mouse" "$in" >"$log" 2>&1 &
app_pid=$!
wait_for "at start, the Default mode 3" active_is 3
wait_for "the switch is told" logged "no rule (Default): mode 3: switched"

# One follower per mouse: a second one on the same mouse ends at once with 8, naming the first.
timeout 10 "$ctl" follow --virtual "$mouse" "$in" >"$work/second.out" 2>&1
status=$?
[[ $status == 8 ]] && grep -qF "another follower follows this mouse already: pid $app_pid (lock file " "$work/second.out" &&
  pass "a second follower is refused with 8 and told who follows" ||
  fail "a second follower: status $status: $(cat "$work/second.out")"

# A program of a rule's name: a copy of a small one, run under the game's name.
wait_for "the programs running tell the application in front" logged "told by the programs running"
cp "$(command -v sleep)" "$work/vorlixgame"
"$work/vorlixgame" 60 &
game=$!
wait_for "the game running: mode 5" active_is 5
wait_for "the game's switch is told" logged "vorlixgame: mode 5: switched"
kill "$game"
wait "$game" 2>/dev/null
wait_for "the game ended: the Default mode 3 again" active_is 3

# The rules saved anew: read again, the bad line told once.
save_rules '[Follow]\nEnabled=1\nDefault=4\n[Applications]\nvorlixgame=5\nno mode here\n'
wait_for "the rules changed: mode 4" active_is 4
wait_for "the bad line is told" logged "'no mode here' has no '='"
save_rules '[Follow]\nEnabled=1\nDefault=4\n[Applications]\nvorlixgame=5\nno mode here\n; the same rules\n'
wait_for "the same bad line in a changed file is told again" logged_times "'no mode here'" 2

# Another writer holds the mouse (the virtual mouse's lock is on its file's folder).
flock --no-fork "$work" sleep 30 &
holder=$!
wait_for "the other writer holds the mouse" bash -c "! flock -n '$work' true"
save_rules '[Follow]\nEnabled=1\nDefault=2\n'
wait_for "busy: tried again" logged "no rule (Default): mode 2: Vorlix Driver is writing to the mouse; try again when it has finished; trying again"
active_is 4 && pass "nothing written while busy" || fail "written while busy: mode $(active)"
kill "$holder"
wait "$holder" 2>/dev/null
wait_for "free again: mode 2" active_is 2

# Unplugged through its file: the follower waits, and the mouse gets the newest mode on its return.
sed -i 's/^\[Device\]\r\?$/&\nPresent=0\r/' "$mouse"
wait_for "the unplugged mouse is waited for" logged "waiting for the mouse"
save_rules '[Follow]\nEnabled=1\nDefault=1\n'
sed -i '/^Present=0/d' "$mouse"
wait_for "plugged in again: mode 1" active_is 1

# Another writer switches: that stands while the mode wanted stays the same.
# The follower may still hold the mouse for its own switch: the shortcut is tried again then.
select_mode_4() { "$ctl" --virtual "$mouse" select-mode 4 "$in" >/dev/null 2>&1; }
wait_for "another writer selects mode 4" select_mode_4
active_is 4 || fail "select-mode 4 beside the follower: mode $(active)"
save_rules '[Follow]\nEnabled=1\nDefault=1\nsecond bad line\n'
wait_for "the rules read again" logged "'second bad line'"
active_is 4 && pass "the other writer's mode 4 stands" || fail "the follower wrote over mode 4: mode $(active)"

kill -TERM "$app_pid"
wait "$app_pid"
status=$?
app_pid=
[[ $status == 0 ]] && pass "TERM: exit 0" || fail "TERM: exit $status"
[[ $(tail -1 "$log") == stopped ]] && pass "its last line says it stopped" || fail "last line: $(tail -1 "$log")"
switches=$(grep -c ': switched$' "$log")
echo "log: $switches switches; $(wc -l <"$log") lines"

((failures)) && { echo "$failures check(s) failed"; exit 1; }
echo "follow checks passed"
