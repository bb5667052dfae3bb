#!/usr/bin/env bash
# Sets up the system for the project: installs the packages it needs, if any
# is missing, and whatever else a group below asks of the system. Quick when
# everything is there: it only asks dpkg (and, for windows, the locale list).
#
#   bash scripts/setup.sh [GROUP...]
#   bash scripts/setup.sh --installed [GROUP...]
#
# Without a group: what building and running the programs on Linux need
# (`make run`, `make package`). The groups add:
#   test     what the tests build and run with (`make test`), and what the
#            window's picture taker is built with (`make screenshots`)
#   bench    the benchmarks' library and what they compare against
#   fuzz     the compiler and runtime of the libFuzzer targets
#   shots    what `make screenshots` renders with (and
#            scripts/windows-setup-shots.sh)
#   package  Debian's package checker, which `make package` runs
#   format   the formatter `make format` applies the house style with
#   windows  cross-building for Windows, Wine to run the result, the source
#            packages that are built for Windows, and the locales the Windows
#            tests set
#
# --installed changes nothing: it exits with 0 when every package of the
# groups (and of the base) is installed, 1 otherwise.
set -euo pipefail

# Qt's translation tools (lupdate, lrelease and their CMake package) build
# the programs' Russian texts, the Windows build's too; cmark makes the
# guide that F1 opens into HTML.
packages=(
  build-essential dpkg-dev cmake ninja-build pkg-config help2man man-db cmark
  qt6-base-dev qt6-qpa-plugins qt6-translations-l10n qt6-l10n-tools qt6-tools-dev libgl-dev
  libxlsxwriter-dev librsvg2-bin
)
only_check=false
if [[ ${1:-} == --installed ]]; then
  only_check=true
  shift
fi
want_sources=false
want_locales=false
for group in "$@"; do
  case "$group" in
    # GoogleTest's CMake files take Google Mock only where it is installed:
    # the tests use GoogleTest alone. The window's tests run on Qt's
    # offscreen platform, without an X server. The workbook is sorted and
    # filtered in LibreOffice Calc, headless, through its Python bridge; the
    # printed sums are read back from their PDF with pdftotext.
    test) packages+=(libgtest-dev python3 python3-openpyxl libreoffice-calc-nogui python3-uno poppler-utils) ;;
    bench) packages+=(libbenchmark-dev gawk time) ;;
    fuzz) packages+=(clang libclang-rt-14-dev libminizip-dev) ;;
    shots) packages+=(xvfb xauth imagemagick xdotool libreoffice-calc-nogui python3-uno poppler-utils) ;;
    package) packages+=(lintian) ;;
    format) packages+=(clang-format-14) ;;
    windows)
      packages+=(g++-mingw-w64-x86-64-posix mingw-w64-tools wine64 nsis icoutils googletest libz-mingw-w64-dev
                 fonts-dejavu-core locales python3)
      want_sources=true
      want_locales=true
      ;;
    *) echo "setup.sh: unknown group '$group'" >&2; exit 2 ;;
  esac
done

missing_packages() {
  local p status
  for p in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || echo "$p"
  done
}

if $only_check; then
  missing=$(missing_packages)
  [[ -z $missing ]] && exit 0
  exit 1
fi

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "setup.sh: run as root or install sudo" >&2; exit 1; }
  as_root=(sudo)
fi
# apt-get as root, without questions (the variable set after sudo, which
# would drop it from the environment). Another package manager, such as the
# automatic updates of a freshly started machine, may hold apt's locks for a
# while: apt-get waits for them up to ten minutes instead of failing at once.
apt_get=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
apt_updated=false
apt_update() {
  $apt_updated && return 0
  "${apt_get[@]}" update -qq
  apt_updated=true
}

install_missing_packages() {
  local missing=()
  mapfile -t missing < <(missing_packages)
  [[ ${#missing[@]} -eq 0 ]] && return 0
  echo "Installing missing packages: ${missing[*]}"
  apt_update
  "${apt_get[@]}" install -y -qq --no-install-recommends "${missing[@]}"
}

# `apt-get source` needs deb-src entries, which a fresh Debian often lacks.
# They are made from the machine's own deb entries (the same archives,
# suites and components), so that the sources match the installed packages.
enable_source_packages() {
  local stanzas=/etc/apt/sources.list.d/kkm-report-sources.sources
  local lines=/etc/apt/sources.list.d/kkm-report-sources.list
  [[ -f $stanzas || -f $lines ]] && return 0
  local out_stanzas out_lines f
  out_stanzas=$(mktemp)
  out_lines=$(mktemp)
  # deb822 files: every stanza whose Types holds "deb" is copied with Types
  # set to deb-src. A stanza is a paragraph (awk reads one per record).
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f && $f != "$stanzas" ]] || continue
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /(^|\n)Types:[^\n]*[ \t]deb([ \t]|\n|$)/ { sub(/Types:[^\n]*/, "Types: deb-src"); print }' \
      "$f" >> "$out_stanzas"
  done
  # One-line entries: "deb ..." becomes "deb-src ...", options included.
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n -E 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$out_lines"
  fi
  [[ -s $out_stanzas ]] && "${as_root[@]}" install -m 644 "$out_stanzas" "$stanzas"
  [[ -s $out_lines ]] && "${as_root[@]}" install -m 644 "$out_lines" "$lines"
  rm -f "$out_stanzas" "$out_lines"
  [[ -f $stanzas || -f $lines ]] || { echo "setup.sh: no package sources to make source entries from" >&2; exit 1; }
  apt_updated=false
  apt_update
}

# Wine takes the Windows locale of each program from LC_ALL, which the
# Windows tests set to Russian and American ones: the C library must know
# both.
generate_locales() {
  local have
  have=$(locale -a 2>/dev/null || true)
  if grep -qix 'ru_RU.utf8' <<< "$have" && grep -qix 'en_US.utf8' <<< "$have"; then
    return 0
  fi
  "${as_root[@]}" sed -i -E 's/^# *((ru_RU|en_US)\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  "${as_root[@]}" locale-gen > /dev/null
}

install_missing_packages
if $want_sources; then enable_source_packages; fi
if $want_locales; then generate_locales; fi
