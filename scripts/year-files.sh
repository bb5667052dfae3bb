#!/usr/bin/env bash
# Writes a year of a register in twelve files, one a month, as a bookkeeper
# keeps them ("отчет 01.2023.txt" .. "отчет 12.2023.txt", Windows-1251),
# into FOLDER; two of them hold a line the report reads otherwise than
# written: a thousands point in March, 31 June. The pictures of several
# files in the window are made of them.
#     bash scripts/year-files.sh FOLDER
set -euo pipefail
folder=${1:?usage: year-files.sh FOLDER}
mkdir -p "$folder"
for month in $(seq 1 12); do
  awk -v m="$month" 'BEGIN {
    srand(2023 + m); n = 0
    for (d = 3; d <= 28; d += 8) {
      n++
      printf "ООО \"Ромашка\"   ККМ 00012345   ИНН 7701234567\r\n"
      printf "Сменный отчет с гашением        Смена %04d\r\n", (m - 1) * 4 + n
      sales = sprintf("%.2f", 8000 + int(rand() * 900000) / 100)
      if (m == 3 && n == 2) sales = "12.345"
      printf "Итог продаж: %s\r\n", sales
      printf "Итог возвратов продаж: %.2f\r\n", (rand() < 0.6 ? 0 : int(rand() * 30000) / 100)
      printf "Дата: %02d.%02d.2023  Время: 21:%02d\r\n", (m == 6 && n == 4 ? 31 : d), m, 10 + n
      printf "\r\n"
    }
  }' | iconv -f UTF-8 -t CP1251 > "$folder/отчет $(printf %02d "$month").2023.txt"
done
