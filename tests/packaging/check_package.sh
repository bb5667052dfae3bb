#!/usr/bin/env bash
# The Debian package of a build: it holds kkm-report with its manual page,
# the copyright file in Debian's machine-readable form with the project's
# licence, and a Debian changelog of the versions in CHANGELOG.md whose
# newest entry is the package's version; the pages read as manual pages,
# and the packaged kkm-report runs and says that version.
# When the window is built: the window's program in /usr/lib/kkm-report,
# started by the link /usr/bin/kkm-report-window (nothing named Project1 in
# /usr/bin), its manual page in English and Russian with Project1(1) a link
# to it, and a desktop entry that takes files. With WINDOW_DRIVER (the module
# tests/packaging/window_driver.cpp) the installed window is started
# offscreen on a folder of reports and saves the workbook that the packaged
# kkm-report makes of the same files.
#     bash check_package.sh BUILD_DIR SOURCE_DIR [WINDOW_DRIVER]
set -euo pipefail
build=$1
source_dir=$2
driver=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
package_version=$(dpkg-deb -f "$deb" Version)
dpkg-deb -c "$deb" >"$work/contents"
wanted=(./usr/bin/kkm-report ./usr/share/man/man1/kkm-report.1.gz ./usr/share/man/ru/man1/kkm-report.1.gz
        ./usr/share/doc/kkm-report/copyright ./usr/share/doc/kkm-report/changelog.gz)
window=
if grep -q ' ./usr/lib/kkm-report/Project1$' "$work/contents"; then
  window=yes
  wanted+=(./usr/share/man/man1/kkm-report-window.1.gz ./usr/share/man/ru/man1/kkm-report-window.1.gz
           ./usr/share/applications/kkm-report.desktop)
  wanted+=(./usr/share/kkm-report/help/guide.ru.html ./usr/share/kkm-report/help/guide.en.html
           ./usr/share/kkm-report/help/images/page4.png)
fi
for file in "${wanted[@]}"; do
  grep -q " $file\$" "$work/contents" || { echo "the package lacks $file:"; cat "$work/contents"; exit 1; }
done
if grep -Eq ' \./usr/bin/Project1( |$)' "$work/contents"; then
  fail "the package puts Project1 into /usr/bin: $(grep Project1 "$work/contents")"
fi
if [[ -n $window ]]; then
  for link in "./usr/bin/kkm-report-window -> ../lib/kkm-report/Project1" \
              "./usr/share/man/man1/Project1.1.gz -> kkm-report-window.1.gz" \
              "./usr/share/man/ru/man1/Project1.1.gz -> kkm-report-window.1.gz"; do
    grep -qF " $link" "$work/contents" || fail "the package lacks the link $link: $(cat "$work/contents")"
  done
fi

dpkg-deb -x "$deb" "$work/root"
doc=$work/root/usr/share/doc/kkm-report

# A manual page as man formats it holds each of the given texts.
check_page() {
  local file=$1 page text
  shift
  page=$(MANWIDTH=100 man -l "$file" 2>&1)
  for text in "$@"; do
    grep -qF -- "$text" <<<"$page" || fail "the manual page $(basename "$file") lacks '$text': $page"
  done
}
check_page "$work/root/usr/share/man/man1/kkm-report.1.gz" "EXIT STATUS" \
  "kkm-report - month-by-month summary" "SYNOPSIS" "--view VIEW" "--totals" "--decimal-mark C" \
  "csv" "json" "standard input" "periods" "--date-format FORMAT" "EXAMPLES"
# The Russian page: the Russian help, whatever the headings (help2man's own,
# Russian only where the machine has the Russian locale). Single words, which
# the justified text cannot pull apart.
check_page "$work/root/usr/share/man/ru/man1/kkm-report.1.gz" \
  "--view" "--totals" "показать" "справку" "стандартный" "кварталы" "--date-format" "march.txt"
if [[ -n $window ]]; then
  check_page "$work/root/usr/share/man/man1/Project1.1.gz" \
    "kkm-report-window, Project1 - month-by-month summary" "SYNOPSIS" "kkm-report-window [FILE|FOLDER]..." \
    "DESCRIPTION" "ARGUMENTS" "FILES" "/usr/lib/kkm-report/Project1" "SEE ALSO" "kkm-report $package_version"
  check_page "$work/root/usr/share/man/ru/man1/Project1.1.gz" \
    "kkm-report-window, Project1" "ОБЗОР" "[ФАЙЛ|ПАПКА]..." "ОПИСАНИЕ" "АРГУМЕНТЫ" "помесячная" \
    "/usr/lib/kkm-report/Project1" "kkm-report $package_version"
  desktop=$work/root/usr/share/applications/kkm-report.desktop
  for line in 'Exec=kkm-report-window %F' 'MimeType=text/plain;' 'Name=Project1' 'Name[ru]=' 'Comment[ru]='; do
    awk -v line="$line" 'index($0, line) == 1 { found = 1 } END { exit !found }' "$desktop" ||
      fail "the desktop entry lacks '$line': $(cat "$desktop")"
  done
fi

# The copyright file: the machine-readable header, one paragraph for all
# files under the Expat (MIT) licence, and the licence's text as LICENSE
# has it (the body of a field: each line indented, an empty one as " .").
copyright=$doc/copyright
head -n1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format: $(cat "$copyright")"
grep -qx 'Files: \*' "$copyright" || fail "the copyright file has no paragraph for all files"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" "$copyright" ||
  fail "the copyright file names another holder than LICENSE"
grep -qx 'License: Expat' "$copyright" || fail "the copyright file names no Expat licence"
sed -n '/^Permission /,$p' "$source_dir/LICENSE" | sed 's/^$/./; s/^/ /' > "$work/licence-body"
sed -n '/^License: Expat$/,$p' "$copyright" | tail -n +2 > "$work/copyright-body"
diff -u "$work/licence-body" "$work/copyright-body" > "$work/licence.diff" ||
  fail "the copyright file's licence text differs from LICENSE: $(cat "$work/licence.diff")"

# The changelog: dpkg reads it, its newest entry is the package's version,
# and it holds each released version of CHANGELOG.md, newest first.
zcat "$doc/changelog.gz" > "$work/changelog"
newest=$(dpkg-parsechangelog -l "$work/changelog" -S Version) || fail "dpkg cannot read the changelog"
[[ $newest == "$package_version" ]] ||
  fail "the changelog's newest version is '$newest', the package's '$package_version'"
dpkg-parsechangelog -l "$work/changelog" --format rfc822 --all | sed -n "s/^Version: //p" > "$work/changelog-versions"
sed -n -E 's/^## \[([^]]+)\] - [0-9]{4}-[0-9]{2}-[0-9]{2}.*/\1/p' "$source_dir/CHANGELOG.md" > "$work/released"
diff -u "$work/released" "$work/changelog-versions" > "$work/versions.diff" ||
  fail "the changelog's versions differ from CHANGELOG.md's: $(cat "$work/versions.diff")"
grep -q '^  \* ' "$work/changelog" || fail "the changelog holds no change: $(cat "$work/changelog")"

version=$("$work/root/usr/bin/kkm-report" --version)
[[ "$version" == "kkm-report $package_version" ]] ||
  fail "the packaged kkm-report says '$version', the package is $package_version"
# The installed window, started as the menu starts it, on a folder of two
# reports: it shows them and saves the workbook that the packaged kkm-report
# makes of the same files (the same bytes at a fixed creation time).
if [[ -n $window && -n $driver ]]; then
  reports="$work/ККМ 2023"
  mkdir -p "$reports"
  cp "$source_dir/examples/sample-report.txt" "$reports/отчет 2.txt"
  cp "$source_dir/examples/sample-report.txt" "$reports/отчет 10.txt"
  program=$work/root/usr/lib/kkm-report/Project1
  # A sanitized build's runtime must come before the driver; only the
  # window is given them, not the timeout that watches it.
  preload=$driver
  asan=$(ldd "$program" | awk '/libasan/ { print $3; exit }')
  [[ -n $asan ]] && preload=$asan:$driver
  status=0
  SOURCE_DATE_EPOCH=1199145600 QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 LANG=C.UTF-8 LC_ALL= \
    KKM_DRIVE_SAVE="$work/saved.xlsx" timeout -k 10 120 env LD_PRELOAD="$preload" \
    "$work/root/usr/bin/kkm-report-window" "$reports" > "$work/window.log" 2>&1 || status=$?
  [[ $status -eq 0 ]] || fail "the installed window ended with $status: $(cat "$work/window.log")"
  for said in "window: Project1 shows" "“ККМ 2023” — 2 files" 'window: box "Project1": Отчет сформирован!' \
              "window: saved $work/saved.xlsx"; do
    grep -qF "$said" "$work/window.log" || fail "the installed window did not say '$said': $(cat "$work/window.log")"
  done
  SOURCE_DATE_EPOCH=1199145600 "$work/root/usr/bin/kkm-report" --view xlsx -o "$work/command-line.xlsx" \
    "$reports/отчет 2.txt" "$reports/отчет 10.txt"
  cmp -s "$work/saved.xlsx" "$work/command-line.xlsx" ||
    fail "the installed window's workbook differs from kkm-report's of the same files"
  echo "the installed kkm-report-window opened a folder of reports and saved their workbook"
fi

echo "package $(basename "$deb") holds $version, its manual pages, copyright and changelog" \
     "($(tr '\n' ' ' < "$work/changelog-versions"))"
