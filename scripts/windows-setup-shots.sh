#!/usr/bin/env bash
# Pictures of the Windows installer's pages as a Russian user meets them:
# the installer of a `make windows` build runs under Wine, in a prefix of
# its own with a Russian locale, on an X server of its own (Xvfb); each page
# is saved, and the Enter key moves on to the next (welcome, licence,
# folder, progress, last page). The pictures go to OUT_DIR (default: the
# build folder's setup-shots/); the README's are copied from there.
#
#     bash scripts/windows-setup-shots.sh [BUILD_DIR [OUT_DIR]]
#
# Under Wine every user is an administrator, so the last page never offers
# to start the window here (it does not when the installer runs elevated).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows}
out=${2:-$build/setup-shots}
bash "$root/scripts/setup.sh" windows shots
setup=$(ls "$build"/kkm-report-*-win64-setup.exe)
mkdir -p "$out"

work=$(mktemp -d)
export KKM_WINEPREFIX=$work/prefix
source "$root/scripts/windows-env.sh"
export WINEPREFIX=$kkm_wineprefix

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
cleanup() {
  "$kkm_wineserver" -k 2> /dev/null || true
  kill "$xvfb" 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=$display
# The prefix is made before the installer starts, so that its first page
# is not waited for through that.
bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
LC_ALL=ru_RU.UTF-8 bash "$root/scripts/wine.sh" "$setup" &

# The installer's window: the last visible one whose title names it.
window() {
  local id i
  for i in $(seq 60); do
    id=$(xdotool search --onlyvisible --name 'kkm-report' 2> /dev/null | tail -1) && [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.5
  done
  echo "windows-setup-shots: the installer's window did not appear" >&2
  exit 1
}
shot() {
  sleep "$2"
  import -window "$(window)" "$out/windows-setup-$1.png"
  echo "$out/windows-setup-$1.png"
}
next() { xdotool key --window "$(window)" Return 2> /dev/null; }

window > /dev/null
shot welcome 2
next; shot licence 2
next; shot folder 2
next; shot finish 8
next
"$kkm_wineserver" -w
