#!/usr/bin/env bash
# The Debian package of a build holds kkm-report with its manual page, the
# page reads as a manual page, and the packaged kkm-report runs.
#     bash check_package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/*.deb)
dpkg-deb -c "$deb" >"$work/contents"
for file in ./usr/bin/kkm-report ./usr/share/man/man1/kkm-report.1.gz; do
  grep -q " $file\$" "$work/contents" || { echo "the package lacks $file:"; cat "$work/contents"; exit 1; }
done

dpkg-deb -x "$deb" "$work/root"
page=$(MANWIDTH=100 man -l "$work/root/usr/share/man/man1/kkm-report.1.gz" 2>&1)
for text in "kkm-report - month-by-month summary" "SYNOPSIS" "--view VIEW" "--totals" "--decimal-mark C" \
            "csv" "json" "standard input" "periods" "--date-format FORMAT" "EXAMPLES"; do
  grep -qF -- "$text" <<<"$page" || { echo "the manual page lacks '$text':"; echo "$page"; exit 1; }
done
version=$("$work/root/usr/bin/kkm-report" --version)
[[ "$version" == "kkm-report "* ]] || { echo "the packaged kkm-report says '$version'"; exit 1; }
echo "package $(basename "$deb") holds kkm-report $version and its manual page"
