#!/usr/bin/env bash
# Runs a Windows program under Wine, in the project's own Wine prefix, which
# is made on first use:
#
#   bash scripts/wine.sh PROGRAM.exe [ARGUMENT...]
#
# Also the emulator through which CTest runs the Windows tests. The prefix
# lives beside the Windows Qt in the cache folder (scripts/windows-env.sh
# says which variables set others). Wine brings few fonts of its own: the prefix takes Debian's
# DejaVu faces in place of the Windows faces that programs ask for by name,
# a fixed-pitch one for "Courier New" and "Consolas" above all.
set -euo pipefail

source "$(dirname "$0")/windows-env.sh"
export WINEPREFIX=$kkm_wineprefix
# Tests that need what Wine cannot give leave themselves out when they see this.
export KKM_UNDER_WINE=1
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer, no desktop menu entries of the host.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=;winemenubuilder.exe=d}
wine=$kkm_wine

make_prefix() {
  [[ -f $WINEPREFIX/.kkm-ready ]] && return 0
  mkdir -p "$(dirname "$WINEPREFIX")"
  "$wine" wineboot --init > /dev/null 2>&1 || true
  local key='HKCU\Software\Wine\Fonts\Replacements'
  local face
  for face in "Courier New" "Consolas" "Lucida Console"; do
    "$wine" reg add "$key" /v "$face" /t REG_SZ /d "DejaVu Sans Mono" /f > /dev/null 2>&1
  done
  for face in "Arial" "Tahoma" "Segoe UI" "Microsoft Sans Serif" "MS Sans Serif" "MS Shell Dlg" "MS Shell Dlg 2"; do
    "$wine" reg add "$key" /v "$face" /t REG_SZ /d "DejaVu Sans" /f > /dev/null 2>&1
  done
  "$kkm_wineserver" -w 2>/dev/null || true
  touch "$WINEPREFIX/.kkm-ready"
}

# Several tests may start at once: one makes the prefix, the others wait.
mkdir -p "$(dirname "$WINEPREFIX")"
exec 9> "$WINEPREFIX.lock"
flock 9
make_prefix
flock -u 9
exec 9>&-

exec "$wine" "$@"
