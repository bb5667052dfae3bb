#!/usr/bin/env bash
# Runs every fuzz target of a build for a short time, each from a fresh copy
# of its seed corpus, and fails when any of them finds a crash.
#
#   fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]
#
# SECONDS defaults to 25 (FUZZ_SECONDS overrides it); 0 means no time limit.
# FUZZ_RUNS=N also stops each target after N executions (for the long
# runs). Work corpora, crash files and logs go to fuzz/corpus-work/, which
# git ignores; a crash file is replayed by passing it to the target alone.
set -euo pipefail

# A smaller quarantine and no fill of fresh allocations: several times the
# executions per second. Every kind of error is still detected, though a use
# of memory freed long before may now slip past the smaller quarantine.
export ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16:malloc_context_size=8:max_malloc_fill_size=0}

here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: fuzz/run.sh BUILD_DIR [SECONDS] [TARGET...]}
seconds=${2:-${FUZZ_SECONDS:-25}}
shift $(( $# >= 2 ? 2 : $# ))
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  targets=(fuzz_text_to_amount fuzz_text_to_integer fuzz_split_lines fuzz_report fuzz_periods fuzz_source_text
           fuzz_check fuzz_month_table fuzz_workbook)
fi

work="${FUZZ_WORK:-$here/corpus-work}"
mkdir -p "$work"
failed=()
for target in "${targets[@]}"; do
  binary="$build/fuzz/$target"
  [[ -x "$binary" ]] || { echo "run.sh: $binary is not built" >&2; exit 2; }
  corpus="$work/$target"
  rm -rf "$corpus"
  mkdir -p "$corpus" "$work/artifacts"
  cp "$here/corpus/$target"/* "$corpus/"
  options=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/artifacts/$target-")
  [[ -f "$here/$target.dict" ]] && options+=(-dict="$here/$target.dict")
  [[ -n "${FUZZ_RUNS:-}" ]] && options+=(-runs="$FUZZ_RUNS")
  # A report of a hundred records or so reaches every path (the script mode
  # writes a line from three bytes) and keeps the target fast.
  [[ "$target" == fuzz_report || "$target" == fuzz_check || "$target" == fuzz_month_table ]] && options+=(-max_len=1024)
  # Each workbook is a package written through temporary files: a few
  # dozen records keep it quick.
  [[ "$target" == fuzz_workbook ]] && options+=(-max_len=512)
  # Sources as the report fuzzer knows them.
  [[ "$target" == fuzz_check || "$target" == fuzz_month_table || "$target" == fuzz_workbook ]] &&
    options+=(-dict="$here/fuzz_report.dict")
  log="$work/$target.log"
  echo "== $target: $seconds s"
  if "$binary" "${options[@]}" "$corpus" >"$log" 2>&1; then
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec|peak_rss_mb)' "$log" | sed 's/^/   /'
  else
    echo "   FAILED: see $log and $work/artifacts/" >&2
    grep -A 12 -E '==== fuzz check failed|ERROR: (AddressSanitizer|libFuzzer)|runtime error' "$log" | head -40 >&2 || true
    failed+=("$target")
  fi
done

if [[ ${#failed[@]} -ne 0 ]]; then
  echo "fuzz: crashes in ${failed[*]}" >&2
  exit 1
fi
echo "fuzz: every target ran clean"
