#!/usr/bin/env bash
# vorlixctl as a script uses it, on the virtual mouse kept in a file:
#   apply writes the factory modes and a macro with a progress line per step, and read-modes then
#   gives back the same images; apply reads the modes back and verify compares them with a folder,
#   both naming a mode the mouse keeps a wrong byte in (7); a later apply writes only the modes the
#   mouse holds differently and the selected one, skipping the rest by name, also when a wrong byte
#   is kept, and --full writes all five (the mouse's file counts the writes of each mode); a mouse
#   unplugged through its file is no mouse (3); list names the interfaces and the firmware;
#   select-mode writes one mode, which the mouse's file then names as active, and selects it in
#   GM.ini; each error gives one line and its status: a wrong command line (2), no mouse (3), a
#   bad or missing file naming the file and the key (5), a busy mouse (6).
# Usage: vorlixctl_e2e.sh <vorlixctl> <assets folder> <macro files folder>
set -uo pipefail

ctl=$(realpath "$1")
assets=$(realpath "$2")
macros=$(realpath "$3")
source "$(dirname "$(realpath "$0")")/e2e_lib.sh"

mouse=$work/virtual-mouse.ini
in=$work/in
mkdir -p "$in/data" "$in/configure" "$in/Macro" "$work/out"
for i in 1 2 3 4 5; do cp "$assets/data/Default_Mode${i}_data.ini" "$in/data/Mode${i}_data.ini"; done
cp "$assets/configure/Default_GM.ini" "$in/configure/GM.ini"
cp "$macros/Fire.spm" "$in/Macro/"

# Runs vorlixctl with the arguments; sets $status, $stdout and $stderr.
run() {
  "$ctl" "$@" >"$work/stdout" 2>"$work/stderr"
  status=$?
  stdout=$(cat "$work/stdout")
  stderr=$(cat "$work/stderr")
}

# expect_error <status> <text in the one error line> <arguments...>
expect_error() {
  local want=$1 text=$2
  shift 2
  run "$@"
  local lines
  lines=$(wc -l <"$work/stderr")
  if [[ $status == "$want" && $lines == 1 && $stderr == "vorlixctl: "*"$text"* ]]; then
    pass "$* -> $status: $stderr"
  else
    fail "$* -> status $status (want $want), $lines line(s): $stderr"
  fi
}

# 1. apply, then read-modes gives back the same images.
run --virtual "$mouse" apply "$in"
steps=$(grep -c ': ok$' <<<"$stdout")
[[ $status == 0 && $steps == 15 && -z $stderr && $stdout == *"verified: the mouse holds the modes that were sent"* ]] &&
  pass "apply: 15 steps ok, verified" ||
  fail "apply: status $status, $steps steps ok, errors: $stderr"
run read-modes "$work/out" --virtual "$mouse"
[[ $status == 0 ]] && pass "read-modes" || fail "read-modes: status $status: $stderr"
for i in 1 2 3 4 5; do
  if diff <(tr -d '\r' <"$in/data/Mode${i}_data.ini" | grep '^Data') \
    <(tr -d '\r' <"$work/out/Mode${i}_data.ini" | grep '^Data') >/dev/null; then
    pass "mode $i read back as applied"
  else
    fail "mode $i read back differs"
  fi
done
# 2. verify finds the mouse holding what apply sent; a byte the mouse keeps wrong is named.
run --virtual "$mouse" verify "$in"
[[ $status == 0 && -z $stderr ]] && pass "verify after apply" || fail "verify: status $status: $stdout $stderr"
sed -i 's/^\[Device\]\r\?$/&\nKeepWrongByte=3,20,165\r/' "$mouse"
run --virtual "$mouse" apply --full "$in"
[[ $status == 7 && $stdout == *"verifying mode 3: differs"* &&
  $stderr == *"The mouse holds different settings for Mode 3 than were sent."* ]] &&
  pass "apply names the mode the mouse keeps wrong" || fail "apply with a wrong byte: status $status: $stderr"
run --virtual "$mouse" verify "$in"
[[ $status == 7 && $stdout == "mode 3 byte 20: mouse 0xa5, file 0x"* ]] &&
  pass "verify names mode and byte: $stdout" || fail "verify with a wrong byte: status $status: $stdout $stderr"
sed -i '/^KeepWrongByte=/d' "$mouse"
run --virtual "$mouse" apply "$in"
[[ $status == 0 ]] && pass "apply after the fault is gone" || fail "apply after the fault: status $status: $stderr"
step_count=$(section_value "$mouse" Macro0 Data1 | tr -d '\r')
[[ -n $step_count && $step_count != 0 ]] && pass "macro slot 0 holds the compiled macro ($step_count steps)" ||
  fail "macro slot 0 is empty in $mouse"

# 3. Apply writes what the mouse holds differently and the selected mode (1, written last); the
# mouse's file counts the writes of each mode.
writes() { section_value "$mouse" Device ModeWrites | tr -d '\r'; }
# expect_writes <label> <counts before> <mode numbers written>
expect_writes() {
  local label=$1 want
  IFS=, read -ra want <<<"$2"
  for mode in $3; do want[mode - 1]=$((want[mode - 1] + 1)); done
  want=$(IFS=,; echo "${want[*]}")
  [[ $(writes) == "$want" ]] && pass "$label: ModeWrites=$want" || fail "$label: ModeWrites=$(writes), want $want"
}
before=$(writes)
run --virtual "$mouse" apply "$in"
[[ $status == 0 && $stdout == *"Mode 2: already equal, skipped"* && $stdout == *"Mode 5: already equal, skipped"* &&
  $stdout != *"writing mode 2"* && $stdout == *"writing mode 1: ok"* ]] &&
  pass "apply with nothing changed skips modes 2 to 5" || fail "apply unchanged: status $status: $stdout $stderr"
expect_writes "nothing changed: only the selected mode" "$before" 1
before=$(writes)
sed -i 's/^Data20=.*/Data20=77\r/' "$in/data/Mode4_data.ini"
run --virtual "$mouse" apply "$in"
[[ $status == 0 && $stdout == *"writing mode 4: ok"* && $stdout == *"Mode 3: already equal, skipped"* &&
  $stdout != *"Mode 4: already"* ]] && pass "apply writes the changed mode 4" ||
  fail "apply with mode 4 changed: status $status: $stdout $stderr"
expect_writes "one mode changed: it and the selected mode" "$before" "4 1"
[[ $(section_value "$mouse" Mode4 Data20 | tr -d '\r') == 77 ]] && pass "the mouse holds the changed value" ||
  fail "mouse mode 4 byte 20: $(section_value "$mouse" Mode4 Data20)"
# A wrong byte kept in the one mode a partial apply writes is named.
sed -i 's/^\[Device\]\r\?$/&\nKeepWrongByte=4,20,165\r/' "$mouse"
sed -i 's/^Data20=.*/Data20=78\r/' "$in/data/Mode4_data.ini"
run --virtual "$mouse" apply "$in"
[[ $status == 7 && $stdout == *"Mode 2: already equal, skipped"* && $stdout == *"verifying mode 4: differs"* &&
  $stderr == *"The mouse holds different settings for Mode 4 than were sent."* ]] &&
  pass "a partial apply names the mode the mouse keeps wrong" ||
  fail "partial apply with a wrong byte: status $status: $stdout $stderr"
sed -i '/^KeepWrongByte=/d' "$mouse"
cp "$assets/data/Default_Mode4_data.ini" "$in/data/Mode4_data.ini"
before=$(writes)
run --virtual "$mouse" apply --full "$in"
[[ $status == 0 && $stdout != *"skipped"* ]] && pass "apply --full skips nothing" ||
  fail "apply --full: status $status: $stdout $stderr"
expect_writes "--full: all five" "$before" "1 2 3 4 5"
# Unplugged through its file, the mouse is not there; plugged in again, it is.
sed -i 's/^\[Device\]\r\?$/&\nPresent=0\r/' "$mouse"
expect_error 3 "no mouse found" --virtual "$mouse" apply "$in"
sed -i '/^Present=/d' "$mouse"
run --virtual "$mouse" list
[[ $status == 0 && $stdout == *"roles: command"* && $stdout == *"firmware version 12"* ]] &&
  pass "list" || fail "list: status $status: $stdout $stderr"

# select-mode writes one mode and makes it the one the mouse plays; GM.ini selects it.
before=$(writes)
run --virtual "$mouse" select-mode 4 "$in"
[[ $status == 0 && $stdout == "writing mode 4: ok"* && $(section_value "$mouse" Device ActiveMode) == 4 &&
  $(section_value "$in/configure/GM.ini" GM cbMode) == 3 ]] &&
  pass "select-mode 4: the mouse plays mode 4, GM.ini selects it" ||
  fail "select-mode 4: status $status: $stdout $stderr"
expect_writes "select-mode 4: only mode 4" "$before" 4
run --virtual "$mouse" verify "$in"
[[ $status == 0 ]] && pass "verify after select-mode" || fail "verify after select-mode: status $status: $stdout"
run --virtual "$mouse" select-mode 1 "$in"
[[ $status == 0 && $(section_value "$mouse" Device ActiveMode) == 1 ]] && pass "select-mode 1" ||
  fail "select-mode 1: status $status: $stderr"

run --help
[[ $status == 0 && $stdout == *"read-modes [DIR]"* && $stdout == *"select-mode N [DIR]"* ]] && pass "--help" || fail "--help: $status"
run --version
[[ $status == 0 && $stdout == "vorlixctl "* ]] && pass "--version: $stdout" || fail "--version: $status"

# 2. Errors.
expect_error 2 "no command given" --virtual "$mouse"
expect_error 2 "unknown command 'flash'" flash
expect_error 2 "--clear-macros belongs to apply, not to verify" --virtual "$mouse" verify "$in" --clear-macros
expect_error 2 "--full belongs to apply, not to read-modes" --virtual "$mouse" read-modes --full "$work/out"
expect_error 2 "unknown option '--bogus'" --bogus list
expect_error 2 "'7' is no mode number: give 1 to 5" --virtual "$mouse" select-mode 7 "$in"
expect_error 2 "--full belongs to apply, not to select-mode" --virtual "$mouse" select-mode --full 2 "$in"
HOME= XDG_DATA_HOME= expect_error 2 "apply needs a folder" apply
# Without DIR the installed program's folder is used.
HOME=$work/home XDG_DATA_HOME= expect_error 5 "$work/home/.local/share/vorlix-driver: no such folder" --virtual "$mouse" apply
XDG_DATA_HOME=$work/xdg expect_error 5 "$work/xdg/vorlix-driver: no such folder" --virtual "$mouse" read-modes
expect_error 2 "--virtual needs a file" list --virtual
expect_error 5 "$work/nowhere: no such folder" --virtual "$mouse" apply "$work/nowhere"
rm "$in/data/Mode4_data.ini"
expect_error 5 "$in/data/Mode4_data.ini: no such file" --virtual "$mouse" apply "$in"
printf '[Mode4_data]\r\nData0=4\r\n' >"$in/data/Mode4_data.ini"
expect_error 5 "Mode4_data.ini: key Data1 is missing from [Mode4_data]" --virtual "$mouse" apply "$in"
cp "$assets/data/Default_Mode4_data.ini" "$in/data/Mode4_data.ini"
sed -i 's/^Data9=.*/Data9=-3\r/' "$in/data/Mode4_data.ini"
expect_error 5 "Mode4_data.ini: key Data9 holds '-3', not a byte (0 to 255)" --virtual "$mouse" apply "$in"
cp "$assets/data/Default_Mode4_data.ini" "$in/data/Mode4_data.ini"
printf 'not hex\r\n' >"$in/Macro/Broken.spm"
expect_error 5 "Error: not a Hex String" --virtual "$mouse" apply "$in"
rm "$in/Macro/Broken.spm"
# A virtual mouse whose file cannot be read is a bad file, before anything is sent; one mouse a run.
mkdir -p "$work/mouse-dir"
expect_error 5 "$work/mouse-dir: it is not a regular file" --virtual "$work/mouse-dir" apply "$in"
expect_error 2 "--virtual given twice" --virtual "$mouse" --virtual "$work/other.ini" list
# Another writer holds the mouse (the virtual mouse's lock is on its file's folder).
flock --no-fork "$work" sleep 5 &
holder=$!
sleep 0.5
expect_error 6 "Vorlix Driver is writing to the mouse; try again when it has finished." --virtual "$mouse" apply "$in"
expect_error 6 "Vorlix Driver is writing to the mouse" --virtual "$mouse" select-mode 2 "$in"
kill "$holder"
wait "$holder" 2>/dev/null
# A folder read-modes wrote has no Macro/: applying it leaves the macro slots as they were.
run --virtual "$mouse" apply "$work/out"
[[ $status == 0 && $stdout == *"macro slots are left as they are"* && $stdout != *"writing macro slot"* &&
  $(section_value "$mouse" Macro0 Data1 | tr -d '\r') == "$step_count" ]] &&
  pass "apply without Macro/ keeps the macro slots" || fail "apply without Macro/: status $status: $stdout $stderr"
# A save the window left cut short (its record written, the new GM.ini staged beside the old one,
# not yet renamed) is finished before vorlixctl reads the folder, with one line saying so.
cut=$work/cut
rm -rf "$cut" && cp -r "$in" "$cut"
printf '[GM]\r\ncbMode=1\r\n' >"$cut/configure/.vorlix-save-00000000000000aa.tmp"
cp "$cut/configure/GM.ini" "$cut/configure/.vorlix-save-00000000000000bb.tmp"
python3 - "$cut/configure" <<'PY'
import os, sys
folder = sys.argv[1]
def fingerprint(path):
    data = open(path, 'rb').read()
    h = 0xcbf29ce484222325
    for b in data:
        h = ((h ^ b) * 0x100000001b3) & 0xffffffffffffffff
    return '%d %016x' % (len(data), h)
gm = os.path.join(folder, 'GM.ini')
staged = os.path.join(folder, '.vorlix-save-00000000000000aa.tmp')
backup = os.path.join(folder, '.vorlix-save-00000000000000bb.tmp')
with open(os.path.join(folder, '.vorlix-replace-00000000000000cc.journal'), 'w') as j:
    j.write('vorlix-replacement 1\ntarget %s\nstaged %s\nbackup %s\nnew %s\nold %s\nend\n'
            % (gm, staged, backup, fingerprint(staged), fingerprint(backup)))
PY
run --virtual "$mouse" select-mode 3 "$cut"
leftovers=$(find "$cut" -name '.vorlix-*')
[[ $stderr == "vorlixctl: A save or Default was cut short; it has been finished: its 1 file holds the new settings."* &&
  -z $leftovers ]] && pass "vorlixctl finishes a cut-short save first: $stderr" ||
  fail "cut-short save: status $status, left: $leftovers, errors: $stderr"
# This machine's hidraw bus has no such mouse.
if ! grep -qsi '^HID_ID=[0-9a-f]*:0*4321:0*6789$' /sys/class/hidraw/*/device/uevent; then
  expect_error 3 "no mouse found (vendor 0x4321, product 0x6789)" list
  expect_error 3 "no mouse found" read-modes "$work/out"
fi

((failures)) && { echo "$failures check(s) failed"; exit 1; }
echo "vorlixctl checks passed"
