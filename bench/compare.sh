#!/usr/bin/env bash
# Compares kkm-report of two builds, view by view, side by side:
#
#     bash bench/compare.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]
#
# Both are build folders configured with -DKKM_BUILD_BENCH=ON (Release, as
# `make bench` makes one); BEFORE_BUILD is usually a build of an earlier
# commit in a worktree of its own. Every view runs once in each build per
# round, the two in alternating order, so that both share the same moments of
# a busy machine. The table gives the medians of the CPU times (user +
# system) over the rounds, and of the per-round ratios after / before: a
# ratio of 1.03 means the after build spent 3 % more. ROUNDS defaults to 15.
set -euo pipefail

if [[ $# -lt 2 || ! -d "$1" || ! -d "$2" ]]; then
  echo "usage: bash bench/compare.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]" >&2
  exit 2
fi
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
rounds=${3:-15}
timer="$after/bench/kkm-bench-time"
for tool in "$timer" "$after/bench/kkm-bench-source" "$before/src/cli/kkm-report" "$after/src/cli/kkm-report"; do
  [[ -x "$tool" ]] || { echo "compare.sh: $tool is missing; build with -DKKM_BUILD_BENCH=ON" >&2; exit 1; }
done
awk_bin=$(command -v gawk || command -v awk)
export LC_ALL=C

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kkm-compare.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
source="$tmp/source.txt"
"$after/bench/kkm-bench-source" 1000000 "$source" >/dev/null
iconv -f CP1251 -t UTF-8 "$source" >"$tmp/source-utf8.txt"
sync
sleep 3

# The views as kkm-report is asked for them: NAME and its options.
views=("totals:--totals" "brief:--view brief" "names:--view names" "columns:--view columns"
       "full:--view full" "csv:--view csv" "full-utf8:--view full")
: >"$tmp/runs.txt"
for ((round = 0; round < rounds; round++)); do
  for view in "${views[@]}"; do
    name=${view%%:*}
    file=$source
    [[ $name == *-utf8 ]] && file="$tmp/source-utf8.txt"
    order=(before after)
    ((round % 2 == 1)) && order=(after before)
    for side in "${order[@]}"; do
      build=$before
      [[ $side == after ]] && build=$after
      # shellcheck disable=SC2086
      read -r _ cpu _ status < <("$timer" 1 "$tmp/out-$side-$name.txt" "$build/src/cli/kkm-report" ${view#*:} "$file")
      [[ $status == 0 ]] || { echo "compare.sh: $side $name failed" >&2; exit 1; }
      echo "$round $name $side $cpu" >>"$tmp/runs.txt"
    done
    cmp -s "$tmp/out-before-$name.txt" "$tmp/out-after-$name.txt" ||
      echo "compare.sh: the two builds print different $name output" >&2
  done
done

median() { sort -g | "$awk_bin" '{ v[++k] = $1 } END { print (k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2) }'; }
printf 'kkm-report, 1M-line source, CPU ms, medians of %d alternating rounds (load at the end: %s)\n' \
  "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-10s %10s %10s %14s\n' view before after "after/before"
for view in "${views[@]}"; do
  name=${view%%:*}
  b=$("$awk_bin" -v n="$name" '$2 == n && $3 == "before" { print $4 }' "$tmp/runs.txt" | median)
  a=$("$awk_bin" -v n="$name" '$2 == n && $3 == "after" { print $4 }' "$tmp/runs.txt" | median)
  ratio=$("$awk_bin" -v n="$name" '$2 == n { t[$1, $3] = $4; r[$1] = 1 }
    END { for (k in r) if (t[k, "before"] > 0) print t[k, "after"] / t[k, "before"] }' "$tmp/runs.txt" | median)
  printf '  %-10s %10.1f %10.1f %14.3f\n' "$name" "$b" "$a" "$ratio"
done
