#!/usr/bin/env bash
# Builds libxlsxwriter for 64-bit Windows with MinGW-w64, static, from
# Debian's own libxlsxwriter source package, once, into the cache folder
# next to the static Qt: with its bundled minizip and Debian's zlib for
# MinGW (libz-mingw-w64-dev).
#
#   bash scripts/windows-xlsxwriter.sh    prints the prefix, building it first if needed
#
# The cache folder is the one of scripts/windows-env.sh. The source package
# comes through the deb-src entries that `scripts/setup.sh windows` makes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"
cache=$kkm_cache
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
log() { echo "windows-xlsxwriter: $*" >&2; }

# The host's library tells which version to build, so that both builds of
# the tool write the same workbook: its source package's version (a binary
# rebuild adds "+bN" to the package's own).
host_version=$(dpkg-query -W -f='${source:Version}' libxlsxwriter-dev 2>/dev/null || true)
[[ -n "$host_version" ]] || { log "libxlsxwriter-dev is not installed (run scripts/setup.sh)"; exit 1; }
upstream=${host_version%%-*}                  # 1.1.4-2 -> 1.1.4
prefix=$cache/xlsxwriter-$upstream-mingw64-static
zlib=/usr/x86_64-w64-mingw32/lib/libz.a
[[ -f $zlib ]] || { log "$zlib is missing (run scripts/setup.sh windows)"; exit 1; }

# The bundled minizip and tmpfileplus; zlib linked statically (the .dll.a
# beside it would make the programs need zlib1.dll).
settings=(
  -DBUILD_SHARED_LIBS=OFF -DUSE_SYSTEM_MINIZIP=OFF -DUSE_OPENSSL_MD5=OFF
  -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
)
stamp="$host_version ${settings[*]}"
if [[ -f $prefix/.complete && $(cat "$prefix/.complete") == "$stamp" ]]; then
  echo "$prefix"
  exit 0
fi

src_root=$cache/src
if ! compgen -G "$src_root/libxlsxwriter-$upstream/CMakeLists.txt" > /dev/null; then
  mkdir -p "$src_root"
  log "fetching the source package libxlsxwriter=$host_version"
  (cd "$src_root" && apt-get -o DPkg::Lock::Timeout=600 source -qq "libxlsxwriter=$host_version" >&2)
fi
src=$src_root/libxlsxwriter-$upstream

# The library opens the workbook through minizip's Windows file functions
# (wide names) on every Windows build, but its CMake file compiles them
# only for MSVC: they are added for MinGW too, in a copy of the source.
work=$cache/build-xlsxwriter-$upstream
rm -rf "$work"
mkdir -p "$work"
cp -a "$src" "$work/src"
python3 - "$work/src/CMakeLists.txt" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
old = "    if(MSVC)\n        list(APPEND LXW_SOURCES third_party/minizip/iowin32.c)"
if old not in text:
    sys.exit("windows-xlsxwriter: the CMake file no longer compiles iowin32.c for MSVC only")
open(path, "w").write(text.replace(old, "    if(MSVC OR MINGW)\n        list(APPEND LXW_SOURCES third_party/minizip/iowin32.c)"))
PY

log "configuring libxlsxwriter $upstream for Windows in $work"
cmake -S "$work/src" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  "${settings[@]}" >&2
log "building libxlsxwriter ($jobs jobs)"
cmake --build "$work/build" --parallel "$jobs" >&2
rm -rf "$prefix"
cmake --install "$work/build" >&2
echo "$stamp" > "$prefix/.complete"
log "libxlsxwriter for Windows built: $prefix"
echo "$prefix"
