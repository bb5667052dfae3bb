#!/usr/bin/env bash
# Renders each of the four pages of the window to docs/images/page1.png ..
# page4.png, with a report loaded and worked through (the bundled sample,
# or a generated one while there is none), and the check page of a run over
# examples/odd-report.txt to page5.png, the first page with a year of
# twelve report files open to year-files.png and the check page of their run
# to year-check.png, the sums page of the sample to
# page6.png, its print preview to sums-preview.png and the first page of its
# PDF to sums-pdf.png, under the Russian locale, on a
# desktop with the face the window was laid out for (8 points at 96 dots
# per inch); then once more at a font resolution of 144 dots per inch
# without Qt's own scaling, of which the two-column page goes to
# docs/images/page4-144dpi.png; and the sample's workbook (kkm-report --view
# xlsx) as LibreOffice Calc prints it, to docs/images/workbook.png, with a
# pivot table by quarter made from it there, to workbook-pivot.png; and a
# year's workbook there, its month sheet as it opens, sorted and filtered
# through its filter buttons, and a printed page of its records, to
# workbook-year.png, -sorted.png, -filtered.png and -records.png. Runs
# under Xvfb when it is installed
# (bash scripts/setup.sh shots), otherwise offscreen.
#
# The report is opened from the Documents folder of a home made for the
# run, so the path the window shows is a user's and not this machine's:
# /home/user/Documents where the system lets the script lay an empty /home
# over the real one for this run alone (a private mount namespace), a
# temporary folder's Documents otherwise.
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

# A year of a register in twelve files, in the folder "ККМ 2023".
bash "$root/scripts/year-files.sh" "$work/ККМ 2023"

# The program and the report go into the work folder first: the real /home,
# which may hold this checkout, is out of sight while the pictures are made.
cp "$shots" "$work/kkm_window_shots"
cp "$report" "$work/sample-report.txt"
cp "$root/examples/odd-report.txt" "$work/odd-report.txt"
mkdir "$work/out" "$work/out-144dpi"
export SHOTS_WORK=$work
# Copies the report into the Documents folder of the home made for the run
# and renders from there, with Russian dates (dd.MM.yyyy) and decimal comma
# whatever this machine uses.
render='
  set -euo pipefail
  if [[ -n "${SHOTS_MOUNT_HOME:-}" ]]; then
    mount -t tmpfs shots /home
    home=/home/user
  else
    home=$SHOTS_WORK/home
  fi
  mkdir -p "$home/Documents"
  cp "$SHOTS_WORK/sample-report.txt" "$SHOTS_WORK/odd-report.txt" "$home/Documents/"
  cp -r "$SHOTS_WORK/ККМ 2023" "$home/Documents/"
  cd "$home"
  mkdir -m 700 -p "$SHOTS_WORK/runtime"
  run=(env HOME="$home" XDG_RUNTIME_DIR="$SHOTS_WORK/runtime" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8
       QT_ENABLE_HIGHDPI_SCALING=0 SOURCE_DATE_EPOCH=1199145600)
  shots=("$SHOTS_WORK/kkm_window_shots" Documents/sample-report.txt)
  for dpi in 96 144; do
    out=$SHOTS_WORK/out
    [[ $dpi -eq 96 ]] || out=$SHOTS_WORK/out-${dpi}dpi
    if command -v xvfb-run >/dev/null; then
      "${run[@]}" QT_FONT_DPI=$dpi xvfb-run -a -s "-screen 0 1600x1200x24" "${shots[@]}" "$out" 8 Documents/odd-report.txt \
        "Documents/ККМ 2023"
    else
      "${run[@]}" QT_FONT_DPI=$dpi QT_QPA_PLATFORM=offscreen "${shots[@]}" "$out" 8 Documents/odd-report.txt "Documents/ККМ 2023"
    fi
  done'
namespace=(unshare --mount)
[[ $(id -u) -eq 0 ]] || namespace=(unshare --user --map-root-user --mount)
if [[ "$work" != /home/* ]] && "${namespace[@]}" sh -c 'mount -t tmpfs shots /home' 2>/dev/null; then
  SHOTS_MOUNT_HOME=1 "${namespace[@]}" bash -c "$render"
else
  bash -c "$render"
fi

# The sample's workbook as a spreadsheet shows it: LibreOffice Calc, headless,
# under the Russian locale (its own separators, "37 646,25"), prints it to
# PDF, and pdftoppm turns the month sheet's page, with its chart, into a
# picture; then a pivot table by year and quarter made from its "Записи"
# sheet in LibreOffice (scripts/workbook-pivot.py, through LibreOffice's
# Python bridge), printed the same way. LibreOffice keeps its profile in a
# home of the run's own.
cmake --build "$build" --target kkm-report -j 2
SOURCE_DATE_EPOCH=1199145600 "$build/src/cli/kkm-report" --view xlsx -o "$work/workbook.xlsx" "$report"
mkdir -p "$work/office-home"
office=(env HOME="$work/office-home" LANG=ru_RU.UTF-8 LC_ALL=ru_RU.UTF-8)
"${office[@]}" soffice --headless --norestore --convert-to pdf --outdir "$work" "$work/workbook.xlsx" >/dev/null
"${office[@]}" /usr/bin/python3 "$root/scripts/workbook-pivot.py" "$work/workbook.xlsx" "$work/pivot.pdf"
# A printed page's picture: the page header (the sheet's name and the
# period) and what the page holds, without the footer and the empty paper
# (the bottom 48 points, where the footer stands, are cut off, then the
# margins); fewer colours keep the file small.
page_picture() {  # PDF PNG
  pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$1" "${2%.png}"
  convert "$2" -gravity south -chop 0x64 +repage -trim +repage -bordercolor white -border 16 \
    -strip -colors 64 "$2"
}
page_picture "$work/workbook.pdf" "$work/workbook.png"
page_picture "$work/pivot.pdf" "$work/workbook-pivot.png"
# The sums page's PDF: its first page, the foot with the page's number left on.
pdftoppm -png -r 96 -f 1 -l 1 -singlefile "$work/out/sums.pdf" "$work/sums-pdf"
convert "$work/sums-pdf.png" -trim +repage -bordercolor white -border 16 -strip -colors 64 "$work/sums-pdf.png"

# A year's workbook as she uses it (scripts/workbook-shots.py): the month
# sheet with its charts, the same sorted descending by Продажи and filtered
# on the first quarter through the range its filter buttons work on, and
# the first printed page of the records.
/usr/bin/python3 "$root/scripts/workbook-shots.py" --year-report "$work/год.txt"
SOURCE_DATE_EPOCH=1199145600 "$build/src/cli/kkm-report" --view xlsx -o "$work/год.xlsx" "$work/год.txt"
mkdir -p "$work/year"
"${office[@]}" /usr/bin/python3 "$root/scripts/workbook-shots.py" "$work/год.xlsx" "$work/year"
for shot in year sorted filtered records; do
  page_picture "$work/year/$shot.pdf" "$work/workbook-$shot.png"
done

mkdir -p "$root/docs/images"
cp "$work/workbook.png" "$work/workbook-pivot.png" "$work/sums-pdf.png" "$root/docs/images/"
cp "$work"/workbook-{year,sorted,filtered,records}.png "$root/docs/images/"
cp "$work"/out/page*.png "$root/docs/images/"
cp "$work/out/preview.png" "$root/docs/images/sums-preview.png"
cp "$work/out/year-files.png" "$work/out/year-check.png" "$root/docs/images/"
cp "$work/out-144dpi/page4.png" "$root/docs/images/page4-144dpi.png"
echo "Wrote $root/docs/images/page1.png .. page6.png, year-files.png, year-check.png, page4-144dpi.png," \
  "sums-preview.png, sums-pdf.png," \
  "workbook.png, workbook-pivot.png and workbook-year.png, -sorted.png, -filtered.png, -records.png"
