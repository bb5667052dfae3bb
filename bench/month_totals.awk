# The baseline for the command-line timing: a plain awk script that only
# sums the sales and returns totals of a cash-register report by month, with
# none of the report lines kkm-report writes.
#
#     LC_ALL=C gawk -f bench/month_totals.awk report.txt
#
# The source is Windows-1251, so the markers are written as octal escapes and
# awk must run in the C locale (bytes, not characters). Records come as a
# sales total, a returns total and then the date; the date decides the month
# of the totals read before it. Prints one line per month (YYYY-MM, sales,
# returns) in the order the months first appear, then the grand totals.
BEGIN {
    SALES   = "\310\362\356\343 \357\360\356\344\340\346:"                       # Итог продаж:
    RETURNS = "\310\362\356\343 \342\356\347\342\360\340\362\356\342 \357\360\356\344\340\346:"  # Итог возвратов продаж:
    DATE    = "\304\340\362\340:"                                                 # Дата:
}

(p = index($0, RETURNS)) {
    returns += substr($0, p + length(RETURNS))
    next
}

(p = index($0, SALES)) {
    sales += substr($0, p + length(SALES))
    next
}

(p = index($0, DATE)) {
    date = substr($0, p + length(DATE))
    sub(/^[ \t]+/, "", date)
    month = substr(date, 7, 4) "-" substr(date, 4, 2)
    if (!(month in monthSales)) order[++months] = month
    monthSales[month] += sales
    monthReturns[month] += returns
    totalSales += sales
    totalReturns += returns
    sales = returns = 0
}

END {
    for (i = 1; i <= months; i++) {
        m = order[i]
        printf "%s %.2f %.2f\n", m, monthSales[m], monthReturns[m]
    }
    printf "total %.2f %.2f\n", totalSales, totalReturns
}
