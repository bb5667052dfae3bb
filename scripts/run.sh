#!/usr/bin/env bash
# Starts the window, or, on a machine without a display, says so and shows
# the full report of the bundled sample through the command line instead.
set -euo pipefail
build=${1:-build}
if [[ -n "${DISPLAY:-}" || -n "${WAYLAND_DISPLAY:-}" || "${QT_QPA_PLATFORM:-}" == offscreen ]]; then
  exec "$build/src/app/Project1"
fi
echo "No display found: the window needs a display (set DISPLAY). Showing the sample report through kkm-report instead."
exec "$build/src/cli/kkm-report" --view full examples/sample-report.txt
