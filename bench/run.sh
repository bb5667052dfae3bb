#!/usr/bin/env bash
# Runs every benchmark of a build and prints a short table.
#
#     bash bench/run.sh BUILD_DIR
#
# BUILD_DIR is a build configured with -DKKM_BUILD_BENCH=ON (`make bench`
# makes one in build-bench). Generated sources go to a temporary folder that
# is removed at the end. All figures are medians of repeated runs; wall time
# is what a user waits for, CPU time what the program itself spent (steadier
# when other work shares the cores). Set KKM_BENCH_KEEP=1 to keep the raw
# results and print where they are, and KKM_BENCH_ONLY=core, cli or window
# to run one part alone.
set -euo pipefail

if [[ $# -ne 1 || ! -d "$1" ]]; then
  echo "usage: bash bench/run.sh BUILD_DIR" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
bin="$build/bench"
cli="$build/src/cli/kkm-report"
timer="$bin/kkm-bench-time"

for tool in "$bin/kkm_core_bench" "$bin/kkm-bench-source" "$timer" "$bin/kkm-bench-xlsx-floor"; do
  [[ -x "$tool" ]] || { echo "run.sh: $tool is missing; build with -DKKM_BUILD_BENCH=ON" >&2; exit 1; }
done
awk_bin=$(command -v gawk || command -v awk)

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kkm-bench.XXXXXX")
if [[ "${KKM_BENCH_KEEP:-}" == 1 ]]; then
  trap 'echo "raw results kept in $tmp"' EXIT
else
  trap 'rm -rf "$tmp"' EXIT
fi

export LC_ALL=C  # awk reads bytes; printf writes "." decimals
export QT_QPA_PLATFORM=offscreen

# Prints the machine and the load, so figures can be read in context.
cpu=$(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | sed 's/.*: //' || true)
load_start=$(cut -d' ' -f1-3 /proc/loadavg)
echo "Machine: ${cpu:-unknown CPU}, $(nproc) cores, $(free -g 2>/dev/null | awk '/Mem:/{print $2 " GB RAM"}')"
echo "Load average at start: $load_start (other work on the cores inflates wall times; CPU times are shown beside them)"
echo

# ---------------------------------------------------------------------------
# Sources for the whole-program timings.
echo ">> generating sources" >&2
read -r lines_1m records_1m bytes_1m < <("$bin/kkm-bench-source" 1000000 "$tmp/source-1m.txt")
read -r lines_100k records_100k bytes_100k < <("$bin/kkm-bench-source" 100000 "$tmp/source-100k.txt")
# The system writes the new files out and settles its memory in the
# background: a process timed at once was found to run at half speed.
sync
sleep 3

# csv FILE NAME COLUMN: a column of the line of benchmark NAME.
csv() {
  "$awk_bin" -F, -v want="$2" -v col="$3" '
    /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); idx[h] = i } next }
    { n = $1; gsub(/"/, "", n); if (n == want) { print $(idx[col]); exit } }' "$1"
}
# calc EXPR: floating-point arithmetic with awk.
calc() { "$awk_bin" "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

# goal FIGURE VALUE TARGET VERDICT: a figure for the summary of the goals
# at the end, beside its target.
goals=()
goal() { goals+=("$(printf '  %-52s %-8s %-14s %s' "$1" "$2" "$3" "$4")"); }

# part NAME: whether to run that part.
part() { [[ -z "${KKM_BENCH_ONLY:-}" || "$KKM_BENCH_ONLY" == "$1" ]]; }

# ---------------------------------------------------------------------------
# Core, in memory.
if part core; then
echo ">> core benchmarks" >&2
# One process per operation: each starts with a fresh heap, so no figure
# carries the fragmentation left by the operations measured before it.
: >"$tmp/core.csv"
# Each size too: a run of the largest size after the smaller ones in one
# process was found to be slower by several times, from the heap they left.
for family in FullRun FullRunFresh SplitLines JoinReport Brief NameMonths LayOutTwoColumns \
              TextToAmount TextToInteger; do
  case $family in
    TextToAmount | TextToInteger) filters=("^BM_$family\$") ;;
    *) filters=("^BM_$family/3000/" "^BM_$family/100000/" "^BM_$family/1000000/") ;;
  esac
  for filter in "${filters[@]}"; do
    "$bin/kkm_core_bench" --benchmark_filter="$filter" \
      --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5 \
      --benchmark_out="$tmp/core-part.csv" --benchmark_out_format=csv >>"$tmp/core.txt" 2>&1 ||
      { cat "$tmp/core.txt" >&2; exit 1; }
    cat "$tmp/core-part.csv" >>"$tmp/core.csv"
  done
done

core_name() { echo "BM_$1/$2/min_warmup_time:0.200/real_time_median"; }
core_ms() { csv "$tmp/core.csv" "$(core_name "$1" "$2")" real_time; }
core_cpu() { csv "$tmp/core.csv" "$(core_name "$1" "$2")" cpu_time; }

printf 'Core, in memory (median of 3 runs of at least 0.5 s, after a warm-up; ms of wall time, CPU time in brackets)\n'
printf '  %-20s %14s %16s %18s %9s\n' operation "3k lines" "100k lines" "1M lines" "1M/100k"
for op in FullRun SplitLines JoinReport Brief NameMonths LayOutTwoColumns; do
  small=$(core_ms "$op" 3000); mid=$(core_ms "$op" 100000); large=$(core_ms "$op" 1000000)
  printf '  %-20s %8.3f (%5.3f) %9.2f (%6.2f) %10.1f (%6.1f) %9.1f\n' "$op" \
    "$small" "$(core_cpu "$op" 3000)" "$mid" "$(core_cpu "$op" 100000)" \
    "$large" "$(core_cpu "$op" 1000000)" "$(calc "$large / $mid" 1)"
done
full_mbs=$(calc "$(csv "$tmp/core.csv" "$(core_name FullRun 1000000)" bytes_per_second) / 1e6" 0)
full_mbs_cpu=$(calc "$bytes_1m / ($(core_cpu FullRun 1000000) / 1e3) / 1e6" 0)
full_lps=$(calc "$(csv "$tmp/core.csv" "$(core_name FullRun 1000000)" lines/s) / 1e6" 1)
amount_ns=$(csv "$tmp/core.csv" BM_TextToAmount_median real_time)
integer_ns=$(csv "$tmp/core.csv" BM_TextToInteger_median real_time)
echo "  (brief: the full report of each source; naming and columns: a brief of 3k, 100k, 1M lines)"
printf '  full run, 1M lines: %s MB/s (%s MB/s by CPU time), %s M lines/s   target >= 300 MB/s: %s by wall time, %s by CPU time\n' \
  "$full_mbs" "$full_mbs_cpu" "$full_lps" "$( (( full_mbs >= 300 )) && echo ok || echo MISSED)" \
  "$( (( full_mbs_cpu >= 300 )) && echo ok || echo MISSED)"
goal "core's full run, 1M lines" "$full_mbs MB/s" ">= 300 MB/s" "$( (( full_mbs >= 300 )) && echo ok || echo MISSED)"
printf '  TextToAmount %.0f ns, TextToInteger %.0f ns per 8 typical texts\n' "$amount_ns" "$integer_ns"
echo
fi

# ---------------------------------------------------------------------------
# Command line, whole processes, side by side: every command runs once in
# turn, round after round, so that all of them share the same moments of a
# busy machine; the figures are the medians of the rounds.
runs=9
if ! part cli; then
  :
elif [[ -x "$cli" ]]; then
  echo ">> command line" >&2
  mawk_bin=$(command -v mawk || command -v awk)
  names=(iconv mawk totals brief csv json xlsx xlsx-floor full totals-utf8 full-utf8 bare-qt)
  declare -A labels=(
    [iconv]="iconv -f CP1251 -t UTF-8" [mawk]="$(basename "$mawk_bin") -f month_totals.awk"
    [totals]="kkm-report --totals" [brief]="kkm-report --view brief" [csv]="kkm-report --view csv"
    [json]="kkm-report --view json" [xlsx]="kkm-report --view xlsx" [xlsx-floor]="libxlsxwriter alone, same cells"
    [full]="kkm-report --view full"
    [totals-utf8]="kkm-report --totals, UTF-8 copy" [full-utf8]="kkm-report --view full, UTF-8 copy"
    [bare-qt]="a bare Qt Core program")
  command_of() {  # NAME SOURCE: the command line
    case $1 in
      iconv) echo iconv -f CP1251 -t UTF-8 "$2" ;;
      mawk) echo "$mawk_bin" -f "$here/month_totals.awk" "$2" ;;
      totals) echo "$cli" --totals "$2" ;;
      totals-utf8) echo "$cli" --totals "${2%.txt}-utf8.txt" ;;
      full-utf8) echo "$cli" --view full "${2%.txt}-utf8.txt" ;;
      # The records sheet's cells of that source, through the library alone.
      xlsx-floor)
        case $2 in
          *-1m.txt) rows=$records_1m ;; *-100k.txt) rows=$records_100k ;; *) rows=1 ;;
        esac
        echo "$bin/kkm-bench-xlsx-floor" "$rows" "${2%.txt}-floor.xlsx" ;;
      bare-qt) echo "$bin/kkm-bench-bare-qt" ;;  # reads nothing: the floor of a start-up
      *) echo "$cli" --view "$1" "$2" ;;
    esac
  }
  : >"$tmp/cli-runs.txt"
  # What a process costs before it reads anything: a source of one record,
  # the least that a report run accepts.
  printf 'Итог продаж: 0.00\nИтог возвратов продаж: 0.00\nДата: 01.01.2008\n' |
    iconv -f UTF-8 -t CP1251 >"$tmp/source-empty.txt"
  # The same sources saved again as UTF-8 (no mark: the first 64 KiB decide).
  for size in 1m 100k empty; do
    iconv -f CP1251 -t UTF-8 "$tmp/source-$size.txt" >"$tmp/source-$size-utf8.txt"
  done
  for ((round = 0; round < runs; round++)); do
    for size in 1m 100k empty; do
      for name in "${names[@]}"; do
        # shellcheck disable=SC2046
        result=$("$timer" 1 "$tmp/out-$name-$size.txt" $(command_of "$name" "$tmp/source-$size.txt")) ||
          { echo "run.sh: $name failed" >&2; exit 1; }
        echo "$name $size $result" >>"$tmp/cli-runs.txt"
      done
    done
  done
  # cli NAME SIZE FIELD: the median of a field (2 wall ms, 3 CPU ms, 4 peak KiB) over the rounds.
  cli() {
    "$awk_bin" -v n="$1" -v s="$2" -v f="$3" '$1 == n && $2 == s { print $(f + 2) }' "$tmp/cli-runs.txt" |
      sort -g | "$awk_bin" '{ v[++k] = $1 } END { print (k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2) }'
  }
  verdict() { "$awk_bin" -v ok="$1" 'BEGIN { print (ok ? "ok" : "MISSED") }'; }

  # The baseline must sum the same totals as the program.
  { read -r kkm_sales; read -r kkm_returns; } <"$tmp/out-totals-1m.txt"
  read -r _ awk_sales awk_returns < <(tail -n 1 "$tmp/out-mawk-1m.txt")
  same="the same grand totals as kkm-report"
  [[ "$kkm_sales $kkm_returns" == "$awk_sales $awk_returns" ]] ||
    same="DIFFERENT grand totals ($kkm_sales $kkm_returns vs $awk_sales $awk_returns)"

  iconv_ms=$(cli iconv 1m 1)
  mawk_ms=$(cli mawk 1m 1)
  printf 'Command line, whole processes side by side, %s-line file of %s MB (median of %d rounds; output to a file)\n' \
    "$lines_1m" "$(calc "$bytes_1m / 1e6" 1)" "$runs"
  printf '  %-32s %9s %9s %9s %9s %9s %9s   %s\n' command "wall ms" "CPU ms" "peak MB" "1M/100k*" "/ iconv" \
    "mawk /" "target"
  for name in "${names[@]}"; do
    [[ $name == bare-qt ]] && continue  # below, beside the one-record run
    ms=$(cli "$name" 1m 1)
    ratio_iconv=$(calc "$ms / $iconv_ms" 2)
    ratio_mawk=$(calc "$mawk_ms / $ms" 2)
    case $name in
      iconv | mawk) target="" ;;
      full)
        target="<= iconv: $(verdict "$(calc "$ms <= $iconv_ms" 0)")"
        goal "kkm-report --view full / iconv" "$ratio_iconv" "<= 1.0" "$(verdict "$(calc "$ms <= $iconv_ms" 0)")" ;;
      totals | csv)
        target="<= 0.5 x iconv, >= 3 x faster than mawk: $(verdict "$(calc "2 * $ms <= $iconv_ms && 3 * $ms <= $mawk_ms" 0)")"
        goal "${labels[$name]} / iconv" "$ratio_iconv" "<= 0.5" "$(verdict "$(calc "2 * $ms <= $iconv_ms" 0)")" ;;
      totals-utf8 | full-utf8)
        ratio_cp=$(calc "$ms / $(cli "${name%-utf8}" 1m 1)" 2)
        target="/ Windows-1251 source: $ratio_cp, <= 1.3: $(verdict "$(calc "$ratio_cp <= 1.3" 0)")"
        goal "${labels[$name]} / Windows-1251" "$ratio_cp" "<= 1.3" "$(verdict "$(calc "$ratio_cp <= 1.3" 0)")" ;;
      # The workbook is the csv's month table and every record besides:
      # its time beside the csv run's, and its peak memory; beside the
      # library's own time for the same cells, what the program adds.
      xlsx)
        ratio_csv=$(calc "$ms / $(cli csv 1m 1)" 1)
        peak_mb=$(calc "$(cli xlsx 1m 3) / 1024" 0)
        target="/ csv: $ratio_csv, <= 3: $(verdict "$(calc "$ratio_csv <= 3" 0)"); peak < 400 MB: $(verdict "$(calc "$peak_mb < 400" 0)"); / library alone: $(calc "$ms / $(cli xlsx-floor 1m 1)" 2)" ;;
      xlsx-floor) target="(the floor: the records' cells, no report read)" ;;
      *) target="<= iconv and >= 3 x faster than mawk: $(verdict "$(calc "$ms <= $iconv_ms && 3 * $ms <= $mawk_ms" 0)")" ;;
    esac
    printf '  %-32s %9.1f %9.1f %9.1f %9.1f %9s %9s   %s\n' "${labels[$name]}" "$ms" "$(cli "$name" 1m 2)" \
      "$(calc "$(cli "$name" 1m 3) / 1024" 1)" \
      "$(calc "($ms - $(cli "$name" empty 1)) / ($(cli "$name" 100k 1) - $(cli "$name" empty 1))" 1)" "$ratio_iconv" \
      "$ratio_mawk" "$target"
  done
  echo "  (mawk sums $same; * with the start-up, a run over a one-record file, taken off both)"

  # The start-up: a run over a one-record file beside a program that only
  # loads Qt Core and makes its application object, in the same rounds.
  one_ms=$(cli totals empty 1)
  bare_ms=$(cli bare-qt empty 1)
  one_ratio=$(calc "$one_ms / $bare_ms" 2)
  printf '  kkm-report --totals over one record: %s ms; a bare Qt Core program: %s ms; ratio %s   target <= 1.2: %s\n' \
    "$one_ms" "$bare_ms" "$one_ratio" "$(verdict "$(calc "$one_ratio <= 1.2" 0)")"
  goal "one-record run / bare Qt Core program" "$one_ratio" "<= 1.2" "$(verdict "$(calc "$one_ratio <= 1.2" 0)")"

  # Memory: a source far larger than memory could hold, through a pipe.
  echo ">> command line, long pipe" >&2
  copies=100
  pipe=$("$timer" 1 /dev/null bash -c \
    "for ((i = 0; i < $copies; i++)); do cat '$tmp/source-1m.txt'; done | '$cli' --totals -") ||
    { echo "run.sh: the long pipe failed" >&2; exit 1; }
  read -r pipe_ms _ pipe_kib _ <<<"$pipe"
  pipe_mb=$(calc "$pipe_kib / 1024" 1)
  printf '  kkm-report --totals - over %d copies of that file (%s GB) through a pipe: %s s, peak %s MB   target < 16 MB: %s\n' \
    "$copies" "$(calc "$copies * $bytes_1m / 1e9" 1)" "$(calc "$pipe_ms / 1000" 1)" "$pipe_mb" \
    "$(verdict "$(calc "$pipe_mb < 16" 0)")"
  echo
else
  echo "Command line: $cli not built, skipped"
  echo
fi

# ---------------------------------------------------------------------------
# Window, offscreen.
if ! part window; then
  :
elif [[ -x "$bin/kkm_window_bench" ]]; then
  echo ">> window benchmarks" >&2
  "$bin/kkm_window_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true \
    --benchmark_out="$tmp/window.csv" --benchmark_out_format=csv \
    "$tmp/source-1m.txt" "$tmp/source-100k.txt" >"$tmp/window.txt" 2>&1 ||
    { cat "$tmp/window.txt" >&2; exit 1; }
  win() { csv "$tmp/window.csv" "BM_Window_$1/$2/iterations:1/manual_time_median" "$3"; }

  printf 'Window, offscreen, %s-line file (median of 3; each operation beside its bare-editor floor)\n' "$lines_1m"
  printf '  %-22s %12s %12s %8s %8s %9s\n' operation "window ms" "floor ms" ratio target "1M/100k"
  for op in Open FullReport Brief Names Columns; do
    case $op in
      Open) label="open (Button2Click)" ;; FullReport) label="full (Button3Click)" ;;
      Brief) label="brief (Button1Click)" ;; Names) label="names (Button4Click)" ;;
      Columns) label="columns (Button5Click)" ;;
    esac
    ms=$(win "$op" "$lines_1m" real_time)
    floor=$(win "$op" "$lines_1m" floor_ms)
    ratio=$(win "$op" "$lines_1m" ratio)
    small=$(win "$op" "$lines_100k" real_time)
    printf '  %-22s %12.1f %12.1f %8.2f %8s %9.1f\n' "$label" "$ms" "$floor" "$ratio" \
      "$("$awk_bin" -v r="$ratio" 'BEGIN { print (r <= 1.5 ? "ok" : "MISSED") }')" "$(calc "$ms / $small" 1)"
  done
  echo "  (ratio: median of the per-run ratios of operation to floor, timed back to back)"

  echo ">> window memory" >&2
  mkdir -p "$tmp/texts"
  peak_window=$("$bin/kkm_window_memory" window "$tmp/source-1m.txt" "$tmp/texts" 2>/dev/null)
  peak_bare=$("$bin/kkm_window_memory" bare "$tmp/texts" 2>/dev/null)
  mem_ratio=$(calc "$peak_window / $peak_bare" 2)
  printf '  peak memory, window holding the full report: %s MB; bare editors, same texts: %s MB; ratio %s   target <= 1.5: %s\n' \
    "$(calc "$peak_window / 1024" 0)" "$(calc "$peak_bare / 1024" 0)" "$mem_ratio" \
    "$("$awk_bin" -v r="$mem_ratio" 'BEGIN { print (r <= 1.5 ? "ok" : "MISSED") }')"
  # Run, "Краткий по месяцам", save, run again: the second run's peak
  # against the first's.
  read -r peak_first peak_second < <("$bin/kkm_window_memory" again "$tmp/source-1m.txt" "$tmp/texts" 2>/dev/null)
  again_ratio=$(calc "$peak_second / $peak_first" 2)
  printf '  peak after run, brief, save and a second run: %s MB; after the first run: %s MB; ratio %s   target <= 1.05: %s\n' \
    "$(calc "$peak_second / 1024" 0)" "$(calc "$peak_first / 1024" 0)" "$again_ratio" \
    "$("$awk_bin" -v r="$again_ratio" 'BEGIN { print (r <= 1.05 ? "ok" : "MISSED") }')"
  goal "window: second run's peak / first run's" "$again_ratio" "<= 1.05" \
    "$("$awk_bin" -v r="$again_ratio" 'BEGIN { print (r <= 1.05 ? "ok" : "MISSED") }')"

  # A year of monthly files: twelve files of 100,000 lines opened together
  # and run, beside one file of the same 1,200,000 lines.
  if [[ -x "$bin/kkm_window_files_bench" ]]; then
    echo ">> window, twelve files" >&2
    mkdir -p "$tmp/year"
    for month in $(seq 1 12); do
      "$bin/kkm-bench-source" 100000 "$tmp/year/month $month.txt" "$month" > /dev/null
    done
    year_files=()
    for month in $(seq 1 12); do year_files+=("$tmp/year/month $month.txt"); done
    cat "${year_files[@]}" > "$tmp/year-whole.txt"
    read -r one_ms twelve_ms files_ratio < <("$bin/kkm_window_files_bench" 3 "$tmp/year-whole.txt" "${year_files[@]}")
    files_verdict=$("$awk_bin" -v r="$files_ratio" 'BEGIN { print (r <= 1.2 ? "ok" : "MISSED") }')
    printf '  twelve files of 100,000 lines, opened and run: %s ms; one file of the same lines: %s ms; ratio %s   target <= 1.2: %s\n' \
      "$twelve_ms" "$one_ms" "$files_ratio" "$files_verdict"
    goal "window: twelve files opened and run / one file" "$files_ratio" "<= 1.2" "$files_verdict"
  fi

  # The text areas' line capacity: one long line in an area, the worst
  # case being a line without a blank.
  echo ">> window, one long line" >&2
  "$bin/kkm_window_line_bench" --benchmark_out="$tmp/line.csv" --benchmark_out_format=csv \
    >"$tmp/line.txt" 2>&1 || { cat "$tmp/line.txt" >&2; exit 1; }
  printf 'Window, one long line in a text area (ms; the areas take lines of up to 32768 characters, target < 2000)\n'
  "$awk_bin" -F, '
    /^"BM_AreaTakesOneLine\/[0-9]\/0\// {
      split($1, p, "/"); area = (p[2] == 0 ? "RichEdit1" : p[2] == 1 ? "RichEdit2" : "RichEdit4")
      t[area, p[4]] = $3; len[p[4]] = 1 }
    /^"BM_OpenOneLine\// { split($1, p, "/"); open[p[2]] = $3 }
    END {
      printf "  %-28s %10s %10s %10s %10s %10s\n", "digits, no blank", 8192, 16384, 32768, 65536, 131072
      for (a = 1; a <= 3; a++) {
        area = (a == 1 ? "RichEdit1" : a == 2 ? "RichEdit2" : "RichEdit4")
        printf "  %-28s %10.0f %10.0f %10.0f %10.0f %10.0f\n", area, t[area, 8192], t[area, 16384], \
          t[area, 32768], t[area, 65536], t[area, 131072]
      }
      for (n in open) printf "  opening a file of one line of %s characters: %.0f ms\n", n, open[n]
    }' "$tmp/line.csv"
else
  echo "Window: kkm_window_bench not built, skipped"
fi
echo
if ((${#goals[@]} > 0)); then
  echo "Goals, each figure a ratio of two things measured side by side in this run:"
  printf '%s\n' "${goals[@]}"
  echo
fi
echo "Load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
