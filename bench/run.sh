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
# results and print where they are.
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

for tool in "$bin/kkm_core_bench" "$bin/kkm-bench-source" "$timer"; do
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

# ---------------------------------------------------------------------------
# Core, in memory.
echo ">> core benchmarks" >&2
# One process per operation: each starts with a fresh heap, so no figure
# carries the fragmentation left by the operations measured before it.
: >"$tmp/core.csv"
for family in FullRun FullRunFresh SplitLines JoinReport Brief NameMonths LayOutTwoColumns \
              TextToAmount TextToInteger; do
  "$bin/kkm_core_bench" --benchmark_filter="^BM_$family(/|\$)" \
    --benchmark_repetitions=3 --benchmark_report_aggregates_only=true --benchmark_min_time=0.5 \
    --benchmark_out="$tmp/core-$family.csv" --benchmark_out_format=csv >>"$tmp/core.txt" 2>&1 ||
    { cat "$tmp/core.txt" >&2; exit 1; }
  cat "$tmp/core-$family.csv" >>"$tmp/core.csv"
done

# csv FILE NAME COLUMN: a column of the line of benchmark NAME.
csv() {
  "$awk_bin" -F, -v want="$2" -v col="$3" '
    /^name,/ { for (i = 1; i <= NF; i++) { h = $i; gsub(/"/, "", h); idx[h] = i } next }
    { n = $1; gsub(/"/, "", n); if (n == want) { print $(idx[col]); exit } }' "$1"
}
# calc EXPR: floating-point arithmetic with awk.
calc() { "$awk_bin" "BEGIN { printf \"%.${2:-2}f\", $1 }"; }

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
printf '  TextToAmount %.0f ns, TextToInteger %.0f ns per 8 typical texts\n' "$amount_ns" "$integer_ns"
echo

# ---------------------------------------------------------------------------
# Command line, whole process.
runs=5
if [[ -x "$cli" ]]; then
  echo ">> command line" >&2
  # time_it NAME OUTFILE COMMAND...: "wall cpu peak" into the variable NAME.
  time_it() {
    local name=$1 out=$2; shift 2
    local result
    result=$("$timer" "$runs" "$out" "$@") || { echo "run.sh: '$*' failed" >&2; exit 1; }
    printf -v "$name" '%s' "$result"
  }
  time_it t_full "$tmp/full.txt" "$cli" --view full "$tmp/source-1m.txt"
  time_it t_columns "$tmp/columns.txt" "$cli" --view columns "$tmp/source-1m.txt"
  time_it t_awk "$tmp/awk.txt" "$awk_bin" -f "$here/month_totals.awk" "$tmp/source-1m.txt"
  time_it t_wc /dev/null wc -l "$tmp/source-1m.txt"
  time_it t_full_100k "$tmp/full-100k.txt" "$cli" --view full "$tmp/source-100k.txt"

  # The baseline must sum the same totals as the program.
  { read -r kkm_sales; read -r kkm_returns; } < <("$cli" --totals "$tmp/source-1m.txt")
  read -r _ awk_sales awk_returns < <(tail -n 1 "$tmp/awk.txt")
  same="the same grand totals"
  [[ "$kkm_sales $kkm_returns" == "$awk_sales $awk_returns" ]] ||
    same="DIFFERENT grand totals ($kkm_sales $kkm_returns vs $awk_sales $awk_returns)"

  w() { echo "$1" | cut -d' ' -f1; }
  c() { echo "$1" | cut -d' ' -f2; }
  printf 'Command line, whole process, %s-line file of %s MB (median of %d runs; output to a file)\n' \
    "$lines_1m" "$(calc "$bytes_1m / 1e6" 1)" "$runs"
  printf '  %-36s %10s %10s\n' command "wall ms" "CPU ms"
  printf '  %-36s %10.1f %10.1f\n' "kkm-report --view full" "$(w "$t_full")" "$(c "$t_full")"
  printf '  %-36s %10.1f %10.1f\n' "kkm-report --view columns" "$(w "$t_columns")" "$(c "$t_columns")"
  printf '  %-36s %10.1f %10.1f\n' "$(basename "$awk_bin") -f month_totals.awk" "$(w "$t_awk")" "$(c "$t_awk")"
  printf '  %-36s %10.1f %10.1f\n' "wc -l" "$(w "$t_wc")" "$(c "$t_wc")"
  awk_ratio=$(calc "$(w "$t_awk") / $(w "$t_full")" 1)
  wc_ratio=$(calc "$(w "$t_full") / $(w "$t_wc")" 1)
  printf '  awk / kkm-report full:  %5s x (CPU %s x)   target >= 5: %s   (%s)\n' "$awk_ratio" \
    "$(calc "$(c "$t_awk") / $(c "$t_full")" 1)" \
    "$("$awk_bin" -v r="$awk_ratio" 'BEGIN { print (r >= 5 ? "ok" : "MISSED") }')" "$same"
  printf '  kkm-report full / wc -l: %5s x (CPU %s x)   target <= 10: %s\n' "$wc_ratio" \
    "$(calc "$(c "$t_full") / $(c "$t_wc")" 1)" \
    "$("$awk_bin" -v r="$wc_ratio" 'BEGIN { print (r <= 10 ? "ok" : "MISSED") }')"
  printf '  kkm-report full 1M / 100k: %s (wall), %s (CPU)\n' \
    "$(calc "$(w "$t_full") / $(w "$t_full_100k")" 1)" "$(calc "$(c "$t_full") / $(c "$t_full_100k")" 1)"
  echo
else
  echo "Command line: $cli not built, skipped"
  echo
fi

# ---------------------------------------------------------------------------
# Window, offscreen.
if [[ -x "$bin/kkm_window_bench" ]]; then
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
else
  echo "Window: kkm_window_bench not built, skipped"
fi
echo
echo "Load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
