#!/usr/bin/env bash
# The Windows build: `make windows` and `make test-windows`.
#
#   bash scripts/windows.sh BUILD_DIR          builds both programs, the zip and the installer
#   bash scripts/windows.sh BUILD_DIR test     ... and runs every test under Wine
#
# Cross-compiles with MinGW-w64 against the static Qt that
# scripts/windows-qt.sh builds once into the cache folder, or against
# another static Qt for Windows (MinGW-w64, of the host Qt's version) named by
# KKM_WINDOWS_QT=<its prefix>, which is then used as it is.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:?usage: windows.sh BUILD_DIR [test]}
action=${2:-build}
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
source "$root/scripts/windows-env.sh"

# The cross build, configured once per build folder, and again when
# KKM_WERROR changes (`make` sets it under CI); CMake itself notices later
# changes of the project's files.
build_programs() {
  local qt=$1 host
  host=$(gcc -dumpmachine)
  # A build folder configured against another Qt starts afresh: CMake keeps
  # the Qt it found first.
  if [[ -f $build/CMakeCache.txt ]] &&
     ! grep -qxF "CMAKE_PREFIX_PATH:UNINITIALIZED=$qt" "$build/CMakeCache.txt"; then
    rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles" "$build/build.ninja"
  fi
  if [[ ! -f $build/build.ninja ]] ||
     ! grep -qxF "KKM_WERROR:BOOL=${KKM_WERROR:-OFF}" "$build/CMakeCache.txt"; then
    cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_PREFIX_PATH="$qt" -DCMAKE_FIND_ROOT_PATH="$qt" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$host/cmake" \
      -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/wine.sh" \
      -DKKM_WINDOWS_CACHE="$kkm_cache" \
      -DKKM_WERROR="${KKM_WERROR:-OFF}"
  fi
  cmake --build "$build" -j "$jobs"
}

# One Wine server for the whole run: each test program then starts in a
# fraction of a second instead of bringing up Wine anew.
start_wine_server() {
  export WINEPREFIX=$kkm_wineprefix
  # The prefix is made once and its first server let go wholly (a program
  # that met a server on its way out would lose its connection). A server
  # left from an interrupted run is ended rather than waited for.
  bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
  timeout 60 "$kkm_wineserver" -w 2> /dev/null || "$kkm_wineserver" -k 2> /dev/null || true
  # The run's own server stays up (-p) until the run ends it. Wine's own
  # services start under it here, not under a test, whose output they
  # would otherwise hold open.
  "$kkm_wineserver" -p 2> /dev/null || true
  bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
  trap '"$kkm_wineserver" -k 2> /dev/null || true' EXIT
}

run_tests() {
  start_wine_server
  # Qt's offscreen platform on Windows reads its faces from one folder, as a
  # Windows machine's window would from the system's: Debian's DejaVu faces.
  export QT_QPA_FONTDIR=${QT_QPA_FONTDIR:-/usr/share/fonts/truetype/dejavu}
  # Wine now and then fails to start a process on a loaded machine ("Process
  # failed to start: Internal error"): a program that fails runs once more.
  (cd "$build" && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$jobs" --repeat until-pass:2)
  # The language follows the display language: checked under Wine servers
  # started with a Russian and an American locale, in a prefix of their own.
  bash "$root/tests/packaging/check_windows_language.sh" "$build"
}

bash "$root/scripts/setup.sh" windows
# Each prefix is taken into a variable by an assignment of its own, so that
# a failing script (or a folder that is not there) stops the run here, under
# set -e, instead of handing an empty prefix on.
xlsxwriter=$(bash "$root/scripts/windows-xlsxwriter.sh")
export KKM_XLSXWRITER_PREFIX=$xlsxwriter
if [[ -n ${KKM_WINDOWS_QT:-} ]]; then
  qt=$(cd "$KKM_WINDOWS_QT" && pwd) || { echo "windows.sh: KKM_WINDOWS_QT=$KKM_WINDOWS_QT is no folder" >&2; exit 1; }
else
  qt=$(bash "$root/scripts/windows-qt.sh")
fi
build_programs "$qt"
if [[ $action == test ]]; then
  run_tests
fi
