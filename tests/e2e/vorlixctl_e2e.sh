#!/usr/bin/env bash
# vorlixctl as a script uses it, on the virtual mouse kept in a file:
#   apply writes the factory modes and a macro with a progress line per step, and read-modes then
#   gives back the same images; apply reads the modes back and verify compares them with a folder,
#   both naming a mode the mouse keeps a wrong byte in (7); list names the interfaces and the firmware;
#   each error gives one line and its status: a wrong command line (2), no mouse (3), a bad or
#   missing file naming the file and the key (5), a busy mouse (6).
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
run --virtual "$mouse" apply "$in"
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

run --virtual "$mouse" list
[[ $status == 0 && $stdout == *"roles: command"* && $stdout == *"firmware version 12"* ]] &&
  pass "list" || fail "list: status $status: $stdout $stderr"

run --help
[[ $status == 0 && $stdout == *"read-modes [DIR]"* ]] && pass "--help" || fail "--help: $status"
run --version
[[ $status == 0 && $stdout == "vorlixctl "* ]] && pass "--version: $stdout" || fail "--version: $status"

# 2. Errors.
expect_error 2 "no command given" --virtual "$mouse"
expect_error 2 "unknown command 'flash'" flash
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
kill "$holder"
wait "$holder" 2>/dev/null
# A folder read-modes wrote has no Macro/: applying it leaves the macro slots as they were.
run --virtual "$mouse" apply "$work/out"
[[ $status == 0 && $stdout == *"macro slots are left as they are"* && $stdout != *"writing macro slot"* &&
  $(section_value "$mouse" Macro0 Data1 | tr -d '\r') == "$step_count" ]] &&
  pass "apply without Macro/ keeps the macro slots" || fail "apply without Macro/: status $status: $stdout $stderr"
# This machine's hidraw bus has no such mouse.
if ! grep -qsi '^HID_ID=[0-9a-f]*:0*4321:0*6789$' /sys/class/hidraw/*/device/uevent; then
  expect_error 3 "no mouse found (vendor 0x4321, product 0x6789)" list
  expect_error 3 "no mouse found" read-modes "$work/out"
fi

((failures)) && { echo "$failures check(s) failed"; exit 1; }
echo "vorlixctl checks passed"
