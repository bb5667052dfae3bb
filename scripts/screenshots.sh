#!/usr/bin/env bash
# Renders each of the four pages of the window to docs/images/page1.png ..
# page4.png, with a report loaded and worked through (the bundled sample,
# or a generated one while there is none). Runs under Xvfb when it is
# installed (bash scripts/setup.sh shots), otherwise offscreen.
#     bash scripts/screenshots.sh [BUILD-DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-build}
[[ "$build" = /* ]] || build="$root/$build"

cmake --build "$build" --target kkm_window_shots -j 2
shots="$build/tests/app/kkm_window_shots"

report="$root/examples/sample-report.txt"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [[ ! -f "$report" ]]; then
  # Three months of a shop's register: a sales total, a returns total and
  # the date of each shift, among the lines the register prints around them.
  report="$work/report.txt"
  awk 'BEGIN {
    srand(2008); n = 0
    for (m = 1; m <= 3; m++) for (d = 3; d <= 28; d += 5) {
      n++
      printf "ООО \"Ромашка\"   ККМ 00012345   ИНН 7701234567\r\n"
      printf "Сменный отчет с гашением        Смена %04d\r\n", n
      printf "Чеков продаж: %d\r\n", 40 + int(rand() * 60)
      printf "Итог продаж: %.2f\r\n", 8000 + int(rand() * 900000) / 100
      printf "Итог возвратов продаж: %.2f\r\n", (rand() < 0.6 ? 0 : int(rand() * 30000) / 100)
      printf "Дата: %02d.%02d.2008  Время: 21:%02d\r\n", d, m, 10 + n
      printf "\r\n"
    }
  }' | iconv -f UTF-8 -t CP1251 > "$report"
fi

mkdir -p "$root/docs/images"
# Russian dates (dd.MM.yyyy) and decimal comma, whatever this machine uses.
russian=(env LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)
if command -v xvfb-run >/dev/null; then
  "${russian[@]}" xvfb-run -a -s "-screen 0 1024x768x24" "$shots" "$report" "$root/docs/images"
else
  "${russian[@]}" QT_QPA_PLATFORM=offscreen "$shots" "$report" "$root/docs/images"
fi
echo "Wrote $root/docs/images/page1.png .. page4.png"
