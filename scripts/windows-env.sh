# The paths that the Windows scripts share. Sourced, not run:
#
#   source "$root/scripts/windows-env.sh"
#
# KKM_WINDOWS_CACHE  the cache folder for what is built once (the static Qt,
#                    its sources, the Wine prefix); default
#                    ~/.cache/kkm-report/windows
# KKM_WINEPREFIX     the Wine prefix (default: wine/ in the cache folder)
# KKM_WINE           the Wine loader (default: Debian's 64-bit one)
# KKM_WINDOWS_QT     (scripts/windows.sh) a static Qt for Windows to build
#                    against instead of the one built into the cache folder

kkm_cache=${KKM_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kkm-report/windows}
kkm_wineprefix=${KKM_WINEPREFIX:-$kkm_cache/wine}
kkm_wine=${KKM_WINE:-/usr/lib/wine/wine64}
# The server belongs to the loader: Debian installs wineserver64 beside
# wine64; another Wine has its plain wineserver there.
if [[ -x $(dirname "$kkm_wine")/wineserver64 ]]; then
  kkm_wineserver=$(dirname "$kkm_wine")/wineserver64
else
  kkm_wineserver=$(dirname "$kkm_wine")/wineserver
fi
