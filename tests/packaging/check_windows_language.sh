#!/usr/bin/env bash
# kkm-report.exe speaks the user's display language: Russian under a Wine
# whose server started with a Russian locale (Wine takes the display
# language from it), English under an American one. Its own messages and
# Qt's (the parser's), and a line of the help, from the catalogues built
# into the program: nothing lies beside it.
#
#   bash tests/packaging/check_windows_language.sh BUILD_DIR
#
# Each language has a Wine server of its own, started under its locale (and
# ended before the next), in a Wine prefix of the check's own
# (KKM_LANGUAGE_WINEPREFIX, by default beside the tests' prefix, made on
# first use), so that no other Wine run's server is ended.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:?usage: check_windows_language.sh BUILD_DIR}" && pwd)
source "$root/scripts/windows-env.sh"
export KKM_WINEPREFIX=${KKM_LANGUAGE_WINEPREFIX:-$kkm_cache/wine-language}
export WINEPREFIX=$KKM_WINEPREFIX
program=$build/src/cli/kkm-report.exe
# The findings name the file as it is given: it is read from its folder.
cd "$root/examples"
[[ -f $program ]] || { echo "check_windows_language.sh: no $program" >&2; exit 1; }
failures=0

stop_server() { "$kkm_wineserver" -k 2> /dev/null || true; "$kkm_wineserver" -w 2> /dev/null || true; }
trap stop_server EXIT

# expect LOCALE WHAT EXPECTED-LINE ARGUMENT...: a line of kkm-report's
# stdout and stderr equals EXPECTED-LINE.
expect() {
  local locale=$1 what=$2 wanted=$3
  shift 3
  local output
  output=$(env -u LANGUAGE LC_ALL="$locale" bash "$root/scripts/wine.sh" "$program" "$@" 2>&1 | tr -d '\r') || true
  if grep -qxF -- "$wanted" <<< "$output"; then
    echo "ok: $what ($locale)"
  else
    echo "FAILED: $what ($locale): no line '$wanted' in:"
    echo "$output" | head -n 12
    failures=$((failures + 1))
  fi
}

for locale in ru_RU.UTF-8 en_US.UTF-8; do
  stop_server
  # The server, and with it the prefix's language, under this locale.
  env -u LANGUAGE LC_ALL="$locale" bash "$root/scripts/wine.sh" cmd /c exit 0 > /dev/null 2>&1 || true
  if [[ $locale == ru_* ]]; then
    expect "$locale" "an unknown option (Qt's parser)" "kkm-report: Неизвестный параметр «colour»." --colour
    expect "$locale" "a value the option does not take" \
      "kkm-report: Неизвестный вид «pie»: укажите full, brief, names, columns, csv, json или xlsx." --view pie x.txt
    expect "$locale" "the usage" "Подробнее — по команде «kkm-report --help»." --totals
    expect "$locale" "a help line" "  -h, --help          показать эту справку" --help
    expect "$locale" "a finding of check" \
      'odd-report.txt:8: итог продаж "-50.00" прочитан как 50.00: знак минус отброшен.' check odd-report.txt
  else
    expect "$locale" "an unknown option (Qt's parser)" "kkm-report: Unknown option 'colour'." --colour
    expect "$locale" "a value the option does not take" \
      "kkm-report: Unknown view 'pie': use full, brief, names, columns, csv, json or xlsx." --view pie x.txt
    expect "$locale" "a help line" "  -h, --help          show this help" --help
    expect "$locale" "a finding of check" \
      'odd-report.txt:8: sales total "-50.00" is read as 50.00: the minus sign is dropped.' check odd-report.txt
  fi
done

if ((failures > 0)); then
  echo "check_windows_language.sh: $failures failed" >&2
  exit 1
fi
