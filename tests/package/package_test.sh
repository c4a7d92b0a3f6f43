#!/usr/bin/env bash
# The Debian package as a user and a distribution meet it:
#   cpack builds it, with dependencies computed from the binaries; lintian finds nothing to report;
#   its file list holds every installed path the README's "Installed files" table names;
#   the desktop entry and the metainfo pass their validators, and the metainfo's screenshots are
#   the installed ones from the build; the manual pages render, say what --help says, and
#   `man vorlixctl` finds its page; every icon size is there; the help texts name the installed
#   folders; vorlixctl's completion completes;
#   the follower's user unit runs the installed vorlixctl in the graphical session;
#   `cmake --install --prefix /usr/local` still puts the udev rule where udev reads it, and the
#   user unit below that prefix naming its vorlixctl;
#   extracted into a temporary root (dpkg-deb -x), its launcher answers --version without a
#   display, then starts the program under Xvfb for a user with an empty HOME, as another user
#   than the files' owner: the per-user folder is seeded, macros go there and not beside the
#   program, and the window is drawn with the installed skins, not the grey fallback;
#   a second start keeps the user's changed files while the factory copies of an older version
#   follow the installed ones; a second user (another HOME) gets their own.
# Usage: package_test.sh <build folder> <source folder>
set -uo pipefail

build=$(realpath "$1")
source_dir=$(realpath "$2")
source "$source_dir/tests/e2e/e2e_lib.sh"
chmod 755 "$work"
# The extracted root is made read-only below; give it back so the folder can be removed.
trap 'chmod -R u+w "$work" 2>/dev/null; cleanup' EXIT

# The package's paths (help texts, manual pages, launcher) are those of the build's prefix.
prefix=$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [[ $prefix != /usr ]]; then
  echo "FAIL: $build is configured for the prefix '$prefix'; a Debian package needs /usr" \
    "(cmake -S . -B build -DCMAKE_INSTALL_PREFIX=/usr, as scripts/package does)"
  exit 1
fi

# 1. The package.
if ! (cd "$build" && cpack -G DEB --config CPackConfig.cmake -B "$work/pkg" >"$work/cpack.log" 2>&1); then
  cat "$work/cpack.log"
  echo "FAIL: cpack did not build the package"
  exit 1
fi
deb=$(ls "$work"/pkg/vorlix-driver_*.deb 2>/dev/null | head -1)
[[ -f $deb ]] || { echo "FAIL: no package in $work/pkg"; exit 1; }
pass "built $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libx11-6 fonts-wqy-microhei; do
  [[ $depends == *"$lib"* ]] && pass "depends on $lib" || fail "Depends lacks $lib: $depends"
done

for script in postinst postrm; do
  dpkg-deb -I "$deb" $script 2>/dev/null | grep -q 'udevadm trigger --subsystem-match=hidraw' &&
    pass "$script applies the rules to a plugged-in mouse" || fail "the package has no $script reloading udev"
done

# lintian's errors and warnings; its information tags are not a packager's business.
if lintian --fail-on error,warning --suppress-tags-from-file /dev/null "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian reports no error or warning"
else
  fail "lintian: $(cat "$work/lintian.log")"
fi

# 2. The file list against the README.
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||' >"$work/files.txt"
listed=$(awk '/^## Installed files/ { on = 1; next } /^## / { on = 0 } on' "$source_dir/README.md" |
  grep -o '`/usr/[^`]*`' | tr -d '`')
[[ -n $listed ]] || fail "the README names no installed file"
for path in $listed; do
  grep -qxF "$path" "$work/files.txt" && pass "package holds $path" || fail "package lacks $path"
done
for skin in basemap btn_base title_base_3 wait_01; do
  grep -qxF "/usr/share/vorlix-driver/skins/$skin.png" "$work/files.txt" || fail "package lacks skin $skin"
done

# 3. Desktop entry, metainfo, udev rule.
root=$work/root
mkdir -p "$root"
dpkg-deb -x "$deb" "$root"
id=io.github.vorlix.driver
if desktop-file-validate "$root/usr/share/applications/$id.desktop" >"$work/validate.log" 2>&1; then
  pass "desktop entry is valid"
else
  fail "desktop-file-validate: $(cat "$work/validate.log")"
fi
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
if appstreamcli validate --no-net --explain "$metainfo" >"$work/appstream.log" 2>&1; then
  pass "metainfo is valid"
else
  fail "appstreamcli validate: $(cat "$work/appstream.log")"
fi
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" &&
  pass "metainfo launches the desktop entry" || fail "metainfo does not name $id.desktop"

# Each screenshot the metainfo lists is a picture the build drew, installed with the size it states.
shots=$(grep -o '<image [^>]*>[^<]*</image>' "$metainfo")
[[ -n $shots ]] || fail "the metainfo lists no screenshot"
while read -r line; do
  [[ -n $line ]] || continue
  width=$(sed 's/.*width="\([0-9]*\)".*/\1/' <<<"$line")
  height=$(sed 's/.*height="\([0-9]*\)".*/\1/' <<<"$line")
  file=$root/usr/share/vorlix-driver/screenshots/$(sed 's|.*/\([^/<]*\)</image>|\1|' <<<"$line")
  if [[ -f $file && $(identify -format '%wx%h' "$file") == "${width}x$height" ]]; then
    pass "screenshot $(basename "$file") installed, ${width}x$height"
  else
    fail "screenshot $line: no installed picture of that size at $file"
  fi
done <<<"$shots"
# A screenshot shows the skinned window, not a blank one.
colours=$(convert "$root/usr/share/vorlix-driver/screenshots/keys.png" -format '%k' info: 2>/dev/null || echo 0)
((colours > 1500)) && pass "the Keys screenshot shows $colours colours" || fail "the Keys screenshot shows $colours colours"

udev_dir=$(pkg-config --variable=udevdir udev)
cmp -s "$root$udev_dir/rules.d/70-vorlix-driver.rules" "$source_dir/packaging/70-vorlix-driver.rules" &&
  pass "udev rule installed in $udev_dir/rules.d" || fail "no udev rule of the source tree in $udev_dir/rules.d"

# Every size a desktop asks for, and the scalable one.
for size in 16 24 32 48 64 128 256; do
  icon=$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png
  [[ -f $icon && $(identify -format '%wx%h' "$icon") == "${size}x$size" ]] &&
    pass "icon ${size}x$size" || fail "no ${size}x$size icon at $icon"
done
xmllint --noout "$root/usr/share/icons/hicolor/scalable/apps/$id.svg" 2>"$work/svg.log" &&
  pass "scalable icon" || fail "scalable icon: $(cat "$work/svg.log")"

# 3b. Manual pages: they render without complaint, `man vorlixctl` finds its page, and each
# option --help lists is on the page.
for program in vorlix-driver vorlixctl; do
  page=$root/usr/share/man/man1/$program.1.gz
  rendered=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>"$work/man.log")
  if [[ $rendered == *NAME*"$program"* && ! -s $work/man.log ]]; then
    pass "man -l renders $program(1)"
  else
    fail "man -l $page: $(cat "$work/man.log")"
  fi
  help=$("$root/usr/bin/$program" --help 2>&1)
  for term in $(grep -oE '^  -[-a-z]+' <<<"$help"); do
    [[ $rendered == *"$term"* ]] || fail "$program(1) lacks $term of --help"
  done
done
MANWIDTH=80 man -M "$root/usr/share/man" vorlixctl 2>&1 | grep -q 'read-modes' &&
  pass "man vorlixctl finds the installed page" || fail "man vorlixctl does not find the installed page"

# 3c. The help texts name the folders of the installed program.
ctl_help=$("$root/usr/bin/vorlixctl" --help)
for path in "/usr/share/vorlix-driver" "$udev_dir/rules.d/70-vorlix-driver.rules" "~/.local/share/vorlix-driver"; do
  [[ $ctl_help == *"$path"* ]] && pass "vorlixctl --help names $path" || fail "vorlixctl --help lacks $path"
done
completion=$root/usr/share/bash-completion/completions/vorlixctl
completed=$(bash -c 'source "$1"; COMP_WORDS=(vorlixctl re); COMP_CWORD=1; _vorlixctl; echo "${COMPREPLY[*]}"' _ "$completion")
[[ $completed == read-modes ]] && pass "bash completes vorlixctl re to read-modes" || fail "completion said: $completed"

# The follower's user unit names the installed vorlixctl and belongs to the desktop's session.
unit=$root/usr/lib/systemd/user/vorlix-follow.service
[[ $(sed -n 's/^ExecStart=//p' "$unit" 2>/dev/null) == "/usr/bin/vorlixctl follow" && -x $root/usr/bin/vorlixctl &&
  $(grep -c '=graphical-session.target$' "$unit") == 3 ]] &&
  pass "user unit vorlix-follow.service runs /usr/bin/vorlixctl follow in the graphical session" ||
  fail "user unit: $(cat "$unit" 2>&1)"

# 3d. Installed under another prefix: the udev rule still goes where udev reads it, and the
# launcher finds the program relative to itself.
local_root=$work/local
if DESTDIR=$local_root cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1; then
  [[ -f $local_root$udev_dir/rules.d/70-vorlix-driver.rules ]] &&
    pass "--prefix /usr/local: udev rule in $udev_dir/rules.d" || fail "--prefix /usr/local: no rule in $udev_dir/rules.d"
  [[ -z $(find "$local_root/usr/local" -name '*.rules') ]] || fail "a udev rule under /usr/local, where udev never reads it"
  [[ -f $local_root/usr/local/share/bash-completion/completions/vorlixctl ]] ||
    fail "--prefix /usr/local: no completion in /usr/local/share/bash-completion/completions"
  [[ $(sed -n 's/^ExecStart=//p' "$local_root/usr/local/lib/systemd/user/vorlix-follow.service" 2>/dev/null) == \
    "/usr/local/bin/vorlixctl follow" ]] && pass "--prefix /usr/local: the user unit runs /usr/local/bin/vorlixctl" ||
    fail "--prefix /usr/local: no user unit running /usr/local/bin/vorlixctl in /usr/local/lib/systemd/user"
  version=$(env -u DISPLAY "$local_root/usr/local/bin/vorlix-driver" --version 2>&1)
  [[ $version == "Vorlix Driver "* ]] && pass "--prefix /usr/local: launcher finds the program" ||
    fail "--prefix /usr/local: launcher --version said: $version"
else
  fail "cmake --install --prefix /usr/local: $(cat "$work/install.log")"
fi

# 4. The launcher answers without a display.
version=$(env -u DISPLAY "$root/usr/bin/vorlix-driver" --version 2>&1)
[[ $version == "Vorlix Driver "* ]] && pass "launcher --version: $version" || fail "launcher --version said: $version"
help=$(env -u DISPLAY -u HOME -u XDG_DATA_HOME "$root/usr/bin/vorlix-driver" --help 2>&1)
[[ $help == *"Usage: vorlix-driver"* ]] && pass "launcher --help" || fail "launcher --help said: $help"

# 5. Started from the launcher by a user who owns none of the installed files: as root, that user
# is nobody; otherwise the installed folders are made read-only, as a system's are.
chmod -R a-w "$root/usr"
as_user=()
if [[ $(id -u) == 0 ]]; then
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  user_owned() { chown -R nobody:nogroup "$@"; }
else
  user_owned() { :; }
fi

start_xvfb

# Starts the launcher with HOME $1 and waits for the window; the screenshot goes to $2.
launch() {
  local home=$1
  mkdir -p "$home" "$home.run"
  chmod 700 "$home.run"
  user_owned "$home" "$home.run"
  # XDG_DATA_DIRS as on a system with the package installed: the icon theme is found there.
  (cd / && env -i PATH=/usr/bin:/bin HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$home.run" \
    TMPDIR="$home.run" XDG_DATA_DIRS="$root/usr/share:/usr/share" "${as_user[@]}" "$root/usr/bin/vorlix-driver") \
    >"$home.log" 2>&1 &
  app_pid=$!
  local wid
  if ! wid=$(wait_window); then
    fail "no window from the launcher for $home"
    cat "$home.log"
    return 1
  fi
  # The first paint and the first watch tick.
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$wid")"
  import -window root -crop "901x681+$X+$Y" +repage "$2"
  window=$wid
}

stop_program() {
  kill -TERM "$app_pid" 2>/dev/null
  for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$app_pid" 2>/dev/null
  wait "$app_pid" 2>/dev/null
  app_pid=
}

pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# The window shows the installed skins: points of the screenshot match the base picture, and the
# picture holds far more colours than the flat fallback of a window without skins (plain
# 22,25,29 behind its texts, some 450 colours in all).
check_skinned() {
  local shot=$1 base=$root/usr/share/vorlix-driver/skins/basemap.png
  local colours
  colours=$(convert "$shot" -format '%k' info:)
  ((colours > 1500)) && pass "window shows $colours colours" || fail "window shows only $colours colours: no skins"
  local x y want got matched=0
  for point in "150 300" "450 60" "200 500" "700 620"; do
    read -r x y <<<"$point"
    want=$(pixel "$base" "$x" "$y")
    got=$(pixel "$shot" "$x" "$y")
    [[ $want == "$got" ]] && matched=$((matched + 1))
  done
  ((matched >= 3)) && pass "$matched of 4 points show the base picture" || fail "only $matched of 4 points show the base picture"
  local plain
  plain=$(pixel "$shot" 150 300)
  [[ $plain != "22,25,29" ]] || fail "the mouse picture's place shows the fallback colour $plain"
}

home1=$work/home1
launch "$home1" "$work/shot1.png" && check_skinned "$work/shot1.png"
# The task bar's icon: the installed one on the window, 256 pixels wide at most.
icon_width=$(xprop -id "$window" -notype 32c _NET_WM_ICON 2>/dev/null | sed -n 's/^_NET_WM_ICON = \([0-9]*\),.*/\1/p')
[[ -n $icon_width ]] && pass "the window carries the icon (${icon_width} pixels wide)" ||
  fail "the window has no icon: $(xprop -id "$window" _NET_WM_ICON 2>&1 | head -c 200)"
folder=$home1/.local/share/vorlix-driver
for file in configure/GM.ini configure/Default_GM.ini configure/Mode3.ini data/Mode1_data.ini data/Default_Mode5_data.ini; do
  [[ -f $folder/$file ]] && pass "seeded $file" || fail "not seeded: $file"
done
[[ -L $folder/skins && $(readlink -f "$folder/skins") == "$root/usr/share/vorlix-driver/skins" ]] &&
  pass "skins read from the installed data" || fail "skins is not the installed folder: $(ls -ld "$folder/skins")"
[[ -d $folder/Macro ]] && pass "macros kept in the per-user folder" || fail "no Macro folder in $folder"
[[ ! -e $root/usr/libexec/vorlix-driver/Macro ]] || fail "a Macro folder was made beside the installed program"
stop_program

# 6. A changed file survives the next start; factory copies left by an older version follow the
# installed ones, a factory copy that is current is not rewritten.
sed -i 's/^Data1=.*/Data1=77\r/' "$folder/data/Mode1_data.ini" # whole, or mode 1 could not be sent
printf '[Mode1_data]\r\nData0=1\r\nData1=11\r\n' >"$folder/data/Default_Mode1_data.ini"
printf '[GM]\r\nMode=2\r\n' >"$folder/configure/Default_GM.ini"
user_owned "$folder/data" "$folder/configure"
touch -d '2001-01-01' "$folder/data/Default_Mode2_data.ini"
launch "$home1" "$work/shot1b.png"
stop_program
grep -q 'Data1=77' "$folder/data/Mode1_data.ini" && pass "the user's file was kept" || fail "the user's Mode1_data.ini was replaced"
for file in data/Default_Mode1_data.ini configure/Default_GM.ini; do
  cmp -s "$folder/$file" "$root/usr/share/vorlix-driver/$file" &&
    pass "older $file follows the installed one" || fail "older $file was not replaced"
done
[[ $(stat -c %Y "$folder/data/Default_Mode2_data.ini") == $(date -d 2001-01-01 +%s) ]] &&
  pass "a current factory copy is left as it is" || fail "a current factory copy was rewritten"

# 7. A second user gets their own files.
home2=$work/home2
launch "$home2" "$work/shot2.png" && check_skinned "$work/shot2.png"
stop_program
folder2=$home2/.local/share/vorlix-driver
[[ -f $folder2/data/Mode1_data.ini ]] && pass "second user seeded" || fail "second user has no data/Mode1_data.ini"
grep -q 'Data1=77' "$folder2/data/Mode1_data.ini" && fail "second user got the first user's file" ||
  pass "second user has the factory file"

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "package checks passed"
