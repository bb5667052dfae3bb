#!/usr/bin/env bash
# The Windows downloads of a build: the zip holds both programs with
# LICENSE.txt (the project's licence) and THIRD-PARTY-NOTICES.txt (Qt's
# licence text among them), both with Windows line ends; the installer is
# made; the source archive holds the project's tree.
#     bash check_windows_package.sh BUILD_DIR VERSION
set -euo pipefail
build=$(cd "$1" && pwd)
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }

name=kkm-report-$version-win64
zip=$build/$name.zip
[[ -f $zip ]] || fail "no $zip"
[[ -f $build/$name-setup.exe ]] || fail "no $name-setup.exe"
(cd "$work" && cmake -E tar xf "$zip")
for file in Project1.exe kkm-report.exe README.txt LICENSE.txt THIRD-PARTY-NOTICES.txt \
            help/guide.ru.html help/guide.en.html help/images/page4.png; do
  [[ -s $work/$name/$file ]] || fail "the zip lacks $file: $(ls "$work/$name")"
done
for file in LICENSE.txt THIRD-PARTY-NOTICES.txt; do
  # Every line ends with CR LF: no LF without its CR.
  if tr -d '\r' < "$work/$name/$file" | cmp -s - "$work/$name/$file"; then
    fail "$file has no CR LF line ends"
  fi
  if sed 's/\r$//' "$work/$name/$file" | grep -q $'\r'; then
    fail "$file has a CR within a line"
  fi
done
grep -q "Copyright (c) .* kkm-report contributors" "$work/$name/LICENSE.txt" || fail "LICENSE.txt is not the licence"
notices=$(tr -d '\r' < "$work/$name/THIRD-PARTY-NOTICES.txt")
for text in "Qt 6 (qtbase" "source package qt6-base" "GNU LESSER GENERAL PUBLIC LICENSE" \
            "GCC RUNTIME LIBRARY EXCEPTION" "winpthreads" "KKM_WINDOWS_QT=" \
            "kkm-report-$version-src.tar.gz" "FreeType" "HarfBuzz" "PCRE2"; do
  grep -qiF -- "$text" <<<"$notices" || fail "THIRD-PARTY-NOTICES.txt lacks '$text'"
done

# The source archive, where the build is of a git checkout.
archive=$build/kkm-report-$version-src.tar.gz
if [[ -f $archive ]]; then
  tar tzf "$archive" > "$work/source"
  for file in LICENSE CHANGELOG.md CMakeLists.txt scripts/windows.sh packaging/windows/third-party.json; do
    grep -qx "kkm-report-$version-src/$file" "$work/source" || fail "the source archive lacks $file"
  done
fi
echo "$name.zip holds LICENSE.txt and THIRD-PARTY-NOTICES.txt; $(basename "$archive") $([[ -f $archive ]] && echo made || echo 'not made (no git checkout)')"
