#!/usr/bin/env bash
# Starts the window, or, on a machine without a display, says so and shows
# the full report of the bundled sample through the command line instead.
#
#   bash scripts/run.sh [BUILD_DIR]
#
# BUILD_DIR (default: build in the project's folder) is taken from the current
# folder, like any path on a command line; the sample is found beside this
# script, so the script runs from any folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

# A display is one the window can be seen on: an X or Wayland one, unless Qt
# is told to draw off the screen (offscreen, or minimal, which draws nowhere),
# where the window would run unseen and never end. Prints why there is none.
why_no_display() {
  if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    echo "No display found: the window needs a display (set DISPLAY or WAYLAND_DISPLAY)."
  elif [[ ${QT_QPA_PLATFORM:-} == offscreen* || ${QT_QPA_PLATFORM:-} == minimal* ]]; then
    echo "QT_QPA_PLATFORM=$QT_QPA_PLATFORM shows no window."
  fi
}

reason=$(why_no_display)
if [[ -z $reason ]]; then
  exec "$build/src/app/Project1"
fi
echo "$reason" "Showing the sample report through kkm-report instead."
exec "$build/src/cli/kkm-report" --view full "$root/examples/sample-report.txt"
