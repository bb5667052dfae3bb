#!/usr/bin/env bash
# Installs the system packages the project needs, if any is missing.
# Quick when everything is there: it only asks dpkg.
set -euo pipefail

packages=(
  build-essential dpkg-dev cmake ninja-build pkg-config help2man man-db
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xauth
)
# Extra groups on request: "bench" adds what the benchmarks compare against.
for extra in "$@"; do
  case "$extra" in
    bench) packages+=(gawk time) ;;
    shots) packages+=(xvfb xauth imagemagick) ;;
    # Cross-building for Windows, the Qt source package built for it, and
    # Wine to run the result.
    windows) packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis googletest qt6-translations-l10n fonts-dejavu-core locales) ;;
    *) echo "setup.sh: unknown group '$extra'" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup.sh: run as root or install sudo" >&2; exit 1; }
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
