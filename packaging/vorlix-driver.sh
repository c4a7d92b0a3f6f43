#!/bin/sh
# Starts Vorlix Driver in the user's own folder, $XDG_DATA_HOME/vorlix-driver: the program keeps its
# settings and image files below its working folder, and an installed program's folders belong to
# the system. The first start seeds that folder from the installed defaults; a file the user
# already has is never replaced. Skins are read from the installed data; the program makes the
# Macro folder where it keeps macros.
set -eu

here=$(dirname "$(readlink -f "$0")")
prefix=$(dirname "$here")
program=$prefix/lib/vorlix-driver/vorlix-driver
defaults=$prefix/share/vorlix-driver

for arg in "$@"; do
  case $arg in
  --help | -h | --version) exec "$program" "$@" ;;
  esac
done

if [ -z "${HOME:-}" ] && [ -z "${XDG_DATA_HOME:-}" ]; then
  echo "vorlix-driver: neither HOME nor XDG_DATA_HOME is set: no folder for your settings" >&2
  exit 1
fi
folder=${XDG_DATA_HOME:-$HOME/.local/share}/vorlix-driver

# Copies $1 to $2 unless $2 exists; through a temporary file, so a copy cut short never stands
# under the real name.
seed() {
  [ -e "$2" ] || [ -L "$2" ] && return 0
  cp "$1" "$2.seed-$$"
  mv -f "$2.seed-$$" "$2"
}

for dir in configure data; do
  mkdir -p "$folder/$dir"
  for file in "$defaults/$dir"/*; do
    [ -f "$file" ] || continue
    name=$(basename "$file")
    seed "$file" "$folder/$dir/$name"
    # A factory file also gives the working file its first content.
    case $name in
    Default_*) seed "$file" "$folder/$dir/${name#Default_}" ;;
    esac
  done
done

# The skins follow the installed program; a skins folder of the user's own is left alone.
if [ -L "$folder/skins" ] || [ ! -e "$folder/skins" ]; then
  ln -sfn "$defaults/skins" "$folder/skins.link-$$"
  mv -fT "$folder/skins.link-$$" "$folder/skins"
fi

cd "$folder"
exec "$program" "$@"
