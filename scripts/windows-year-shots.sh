#!/usr/bin/env bash
# Pictures of a year of report files in the Windows window as a Russian
# user meets them: Project1.exe of a `make windows` build runs under Wine, in
# a prefix of its own with a Russian locale, on an X server of its own
# (Xvfb), given the folder of twelve files (scripts/year-files.sh) as "Open
# with" gives it. Saved: the first page with the files open
# (windows-year-files.png), the check page after "Полный отчет"
# (windows-year-check.png) and the source page after a double-click on the
# check page's second row (windows-year-line.png). The clicks go to the
# places the window's controls have at its stored size. The pictures go to
# OUT_DIR (default: the build folder's year-shots/).
#
#     bash scripts/windows-year-shots.sh [BUILD_DIR [OUT_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build-windows}
out=${2:-$build/year-shots}
bash "$root/scripts/setup.sh" windows shots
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
# Russian from the prefix's making on: its dates and decimal comma.
export LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
bash "$root/scripts/year-files.sh" "$documents/ККМ 2023"
bash "$root/scripts/wine.sh" "$build/src/app/Project1.exe" \
  "C:\\users\\$(id -un)\\Documents\\ККМ 2023" &

# The window: its X window is named after the form.
window() {
  local id i
  for i in $(seq 60); do
    id=$(xdotool search --onlyvisible --name '^Form1$' 2> /dev/null | tail -1) && [[ -n $id ]] && { echo "$id"; return; }
    sleep 0.5
  done
  echo "windows-year-shots: the window did not appear" >&2
  exit 1
}
# Wine redraws a while after a click: each picture waits for it.
shot() {
  sleep 2
  import -window "$(window)" "$out/windows-year-$1.png"
  echo "$out/windows-year-$1.png"
}
click() { xdotool mousemove --window "$(window)" "$1" "$2" click ${3:+--repeat "$3" --delay 80} 1; }

window > /dev/null
sleep 2
click 40 10; shot files        # the tab TabSheet1
click 205 10; sleep 1          # TabSheet3
click 596 43; sleep 3          # "Полный отчет", then its box
xdotool key Return; sleep 2
click 367 10; shot check       # "Проверка"
click 75 94 2; shot line       # the second finding, double-clicked
