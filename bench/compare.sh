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
# ratio of 1.03 means the after build spent 3 % more. Beside them, each
# build's own per-round ratio to its reference, with the goal: iconv over
# the same file for the views, a bare Qt Core program (built by the bench)
# for the run over a one-record file, the Windows-1251 source for the UTF-8
# copy. ROUNDS defaults to 15.
set -euo pipefail

if [[ $# -lt 2 || ! -d "$1" || ! -d "$2" ]]; then
  echo "usage: bash bench/compare.sh BEFORE_BUILD AFTER_BUILD [ROUNDS]" >&2
  exit 2
fi
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
rounds=${3:-15}
timer="$after/bench/kkm-bench-time"
bare="$after/bench/kkm-bench-bare-qt"
for tool in "$timer" "$after/bench/kkm-bench-source" "$bare" "$before/src/cli/kkm-report" "$after/src/cli/kkm-report"; do
  [[ -x "$tool" ]] || { echo "compare.sh: $tool is missing; build with -DKKM_BUILD_BENCH=ON" >&2; exit 1; }
done
awk_bin=$(command -v gawk || command -v awk)
export LC_ALL=C

tmp=$(mktemp -d "${TMPDIR:-/tmp}/kkm-compare.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
source="$tmp/source.txt"
"$after/bench/kkm-bench-source" 1000000 "$source" >/dev/null
iconv -f CP1251 -t UTF-8 "$source" >"$tmp/source-utf8.txt"
# The least a report run accepts: one record.
printf 'Итог продаж: 0.00\nИтог возвратов продаж: 0.00\nДата: 01.01.2008\n' |
  iconv -f UTF-8 -t CP1251 >"$tmp/source-one.txt"
sync
sleep 3

# The views as kkm-report is asked for them: NAME and its options; iconv
# and the bare Qt program are the references, the same for both sides.
views=("iconv:" "bare-qt:" "one-record:--totals" "totals:--totals" "brief:--view brief" "names:--view names"
       "columns:--view columns" "full:--view full" "csv:--view csv" "full-utf8:--view full" "totals-utf8:--totals")
: >"$tmp/runs.txt"
for ((round = 0; round < rounds; round++)); do
  for view in "${views[@]}"; do
    name=${view%%:*}
    file=$source
    [[ $name == *-utf8 ]] && file="$tmp/source-utf8.txt"
    [[ $name == one-record ]] && file="$tmp/source-one.txt"
    order=(before after)
    ((round % 2 == 1)) && order=(after before)
    for side in "${order[@]}"; do
      build=$before
      [[ $side == after ]] && build=$after
      command=("$build/src/cli/kkm-report")
      [[ $name == iconv ]] && command=(iconv -f CP1251 -t UTF-8)
      [[ $name == bare-qt ]] && { command=("$bare"); file=; }
      # shellcheck disable=SC2086
      read -r _ cpu _ status < <("$timer" 1 "$tmp/out-$side-$name.txt" "${command[@]}" ${view#*:} $file)
      [[ $status == 0 ]] || { echo "compare.sh: $side $name failed" >&2; exit 1; }
      echo "$round $name $side $cpu" >>"$tmp/runs.txt"
    done
    cmp -s "$tmp/out-before-$name.txt" "$tmp/out-after-$name.txt" ||
      echo "compare.sh: the two builds print different $name output" >&2
  done
done

median() { sort -g | "$awk_bin" '{ v[++k] = $1 } END { print (k % 2 ? v[(k + 1) / 2] : (v[k / 2] + v[k / 2 + 1]) / 2) }'; }
# ratio NAME SIDE REFERENCE: the median of the per-round ratios of a view
# to its reference in one build (the reference's "before" run for both).
ratio() {
  "$awk_bin" -v n="$1" -v s="$2" -v r="$3" '$2 == n && $3 == s { t[$1] = $4 } $2 == r && $3 == "before" { ref[$1] = $4 }
    END { for (k in t) if (ref[k] > 0) print t[k] / ref[k] }' "$tmp/runs.txt" | median
}
printf 'kkm-report, 1M-line source, CPU ms, medians of %d alternating rounds (load at the end: %s)\n' \
  "$rounds" "$(cut -d' ' -f1-3 /proc/loadavg)"
printf '  %-11s %9s %9s %13s %11s %11s   %s\n' view before after "after/before" "before/ref" "after/ref" goal
for view in "${views[@]}"; do
  name=${view%%:*}
  b=$("$awk_bin" -v n="$name" '$2 == n && $3 == "before" { print $4 }' "$tmp/runs.txt" | median)
  a=$("$awk_bin" -v n="$name" '$2 == n && $3 == "after" { print $4 }' "$tmp/runs.txt" | median)
  change=$("$awk_bin" -v n="$name" '$2 == n { t[$1, $3] = $4; r[$1] = 1 }
    END { for (k in r) if (t[k, "before"] > 0) print t[k, "after"] / t[k, "before"] }' "$tmp/runs.txt" | median)
  case $name in
    iconv | bare-qt) ref="" goal="" ;;
    one-record) ref=bare-qt goal=1.2 ;;
    totals | csv) ref=iconv goal=0.5 ;;
    full) ref=iconv goal=1.0 ;;
    full-utf8) ref=full goal=1.3 ;;
    totals-utf8) ref=totals goal=1.3 ;;
    *) ref=iconv goal="" ;;
  esac
  if [[ -n $ref ]]; then
    # The UTF-8 copy beside the same build's Windows-1251 run.
    if [[ $name == *-utf8 ]]; then
      rb=$("$awk_bin" -v n="$name" -v r="$ref" '$2 == n && $3 == "before" { t[$1] = $4 } $2 == r && $3 == "before" { f[$1] = $4 }
        END { for (k in t) if (f[k] > 0) print t[k] / f[k] }' "$tmp/runs.txt" | median)
      ra=$("$awk_bin" -v n="$name" -v r="$ref" '$2 == n && $3 == "after" { t[$1] = $4 } $2 == r && $3 == "after" { f[$1] = $4 }
        END { for (k in t) if (f[k] > 0) print t[k] / f[k] }' "$tmp/runs.txt" | median)
    else
      rb=$(ratio "$name" before "$ref")
      ra=$(ratio "$name" after "$ref")
    fi
    text="x $ref"
    [[ -n $goal ]] && text="x $ref, goal <= $goal: $("$awk_bin" -v r="$ra" -v g="$goal" 'BEGIN { print (r <= g ? "ok" : "MISSED") }')"
    printf '  %-11s %9.1f %9.1f %13.3f %11.2f %11.2f   %s\n' "$name" "$b" "$a" "$change" "$rb" "$ra" "$text"
  else
    printf '  %-11s %9.1f %9.1f %13.3f\n' "$name" "$b" "$a" "$change"
  fi
done
