#!/usr/bin/env bash
# Builds Qt 6 (qtbase: Core, Gui, Widgets) for 64-bit Windows with MinGW-w64,
# static, from Debian's own qt6-base source package, once: the result lives
# in a cache folder outside the repository and every later build reuses it.
#
#   bash scripts/windows-qt.sh          prints the Qt prefix, building it first if needed
#
# The cache folder is the one of scripts/windows-env.sh. The source package
# comes through the deb-src entries that `scripts/setup.sh windows` makes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/windows-env.sh"
cache=$kkm_cache
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
log() { echo "windows-qt: $*" >&2; }

# The host's Qt tells which version to build: the host tools (moc, rcc, uic)
# must be of the same version as the libraries they serve.
host_version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null || true)
[[ -n "$host_version" ]] || { log "qt6-base-dev is not installed (run scripts/setup.sh windows)"; exit 1; }
upstream=${host_version%%+*}                  # 6.4.2+dfsg-10 -> 6.4.2
prefix=$cache/qt-$upstream-mingw64-static

# What the tool does not use stays out (Test stays: the window tests drive
# the window with it; Print Support stays: the sums page prints and makes
# PDFs): besides the modules, the image format plugins, the
# Direct2D platform plugin and the GL/Vulkan paths. tabletevent: Debian's
# repacked source leaves out wintab.h. dynamicgl: Qt 6.4's Windows plugin
# does not compile with it while OpenGL is off. directwrite: without
# Direct2D, Qt 6.4 leaves the DirectWrite font database out of Gui that the
# Windows plugin still calls; the plugin then takes the GDI one, which
# serves the window's faces as well.
features=(
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_opengl=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_dynamicgl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_direct2d=OFF -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_jpeg=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_sql_sqlite=OFF -DFEATURE_system_zlib=OFF
)
# The prefix is reused while it was built from the same version with the
# same settings; otherwise the kept build folder is configured again and
# only what changed is rebuilt.
stamp="$host_version ${features[*]}"
if [[ -f $prefix/.complete && $(cat "$prefix/.complete") == "$stamp" ]]; then
  echo "$prefix"
  exit 0
fi

src_root=$cache/src
if ! compgen -G "$src_root/qt6-base-$upstream*/CMakeLists.txt" > /dev/null; then
  mkdir -p "$src_root"
  log "fetching the source package qt6-base=$host_version"
  (cd "$src_root" && apt-get -o DPkg::Lock::Timeout=600 source -qq "qt6-base=$host_version" >&2)
fi
src=$(compgen -G "$src_root/qt6-base-$upstream*/CMakeLists.txt" | head -n1)
src=$(dirname "$src")

build=$cache/build-qt-$upstream
mkdir -p "$build"
log "configuring qtbase $upstream for win32-g++ in $build"
start=$(date +%s)
cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -dumpmachine)/cmake" \
  -DBUILD_SHARED_LIBS=OFF \
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF \
  -DQT_BUILD_TESTS_BY_DEFAULT=OFF -DQT_BUILD_EXAMPLES_BY_DEFAULT=OFF \
  "${features[@]}" >&2
log "building qtbase ($jobs jobs)"
cmake --build "$build" --parallel "$jobs" >&2
cmake --install "$build" >&2
echo "$stamp" > "$prefix/.complete"
log "Qt for Windows built in $(( $(date +%s) - start )) s: $prefix"
echo "$prefix"
