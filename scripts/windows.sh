#!/usr/bin/env bash
# The Windows build: `make windows` and `make test-windows`.
#
#   bash scripts/windows.sh BUILD_DIR          builds both programs, the zip and the installer
#   bash scripts/windows.sh BUILD_DIR test     ... and runs every test under Wine
#
# Cross-compiles with MinGW-w64 against the static Qt that
# scripts/windows-qt.sh builds once into the cache folder.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: windows.sh BUILD_DIR [test]}
action=${2:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}

bash "$root/scripts/setup.sh" windows
# Wine takes the Windows locale of each program from LC_ALL, which the tests
# set to Russian and American ones: the C library must know them.
if [[ $action == test ]] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8' ||
   [[ $action == test ]] && ! locale -a 2>/dev/null | grep -qix 'en_US.utf8'; then
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" sed -i -E 's/^# *((ru_RU|en_US)\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  "${sudo[@]}" locale-gen > /dev/null
fi
qt=$(bash "$root/scripts/windows-qt.sh")

if [[ ! -f $build/build.ninja ]]; then
  cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine.sh" \
    -DKKM_WERROR="${KKM_WERROR:-OFF}"
fi
cmake --build "$build" -j "$jobs"

if [[ $action == test ]]; then
  # One Wine server for the whole run: each test program then starts in a
  # fraction of a second instead of bringing up Wine anew.
  cache=${KKM_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kkm-report/windows}
  export WINEPREFIX=${KKM_WINEPREFIX:-$cache/wine}
  # The prefix is made once and its first server let go wholly (a program
  # that met a server on its way out would lose its connection). Then the
  # run's server starts, and Wine's own services start under it here, not
  # under a test, whose output they would hold open.
  bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
  timeout 60 /usr/lib/wine/wineserver64 -w 2> /dev/null || /usr/lib/wine/wineserver64 -k 2> /dev/null || true
  /usr/lib/wine/wineserver64 -p 2> /dev/null || true
  bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
  trap '/usr/lib/wine/wineserver64 -k 2> /dev/null || true' EXIT
  # Qt's offscreen platform on Windows reads its faces from one folder, as a
  # Windows machine's window would from the system's: Debian's DejaVu faces.
  export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/dejavu}
  cd "$build"
  # Wine now and then fails to start a process on a loaded machine ("Process
  # failed to start: Internal error"): a program that fails runs once more.
  QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --repeat until-pass:2
fi
