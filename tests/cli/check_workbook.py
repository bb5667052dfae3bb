#!/usr/bin/python3
"""Reads back the workbook kkm-report writes, as a spreadsheet program would,
and holds it against the CSV of the same report.

    check_workbook.py KKM_REPORT REPORT...

For each report: the three sheets and their header rows; every figure equal,
to the kopeck, to the CSV's at the same grain; the month names; the totals
row's SUM formulas and the values stored with them; the number format, the
frozen header row, the column widths; the chart's part in the zip. The
workbook is written under a Russian locale (decimal comma) to a Cyrillic
file name. Exits 1 with the faults found.
"""
import csv
import io
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from decimal import Decimal

import openpyxl

MONTHS = ["Январь", "Февраль", "Март", "Апрель", "Май", "Июнь", "Июль", "Август",
          "Сентябрь", "Октябрь", "Ноябрь", "Декабрь"]
SHEETS = ["Месяцы", "Кварталы", "Годы"]
HEADS = {
    "Месяцы": ["Год", "Месяц", "Продажи", "Возвраты", "Выручка"],
    "Кварталы": ["Год", "Квартал", "Продажи", "Возвраты", "Выручка"],
    "Годы": ["Год", "Продажи", "Возвраты", "Выручка"],
}
GRAINS = {"Месяцы": "month", "Кварталы": "quarter", "Годы": "year"}

faults = []


def fault(report, text):
    faults.append(f"{os.path.basename(report)}: {text}")


def run(program, args, locale="C.UTF-8"):
    env = dict(os.environ, LC_ALL=locale)
    done = subprocess.run([program] + args, capture_output=True, env=env)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def csv_rows(program, report, grain):
    text = run(program, ["--view", "csv", "--by", grain, report]).decode()
    rows = list(csv.reader(io.StringIO(text)))
    return rows[0], rows[1:]


def column_letter(index):
    return openpyxl.utils.get_column_letter(index + 1)


def check_report(program, report, folder):
    target = os.path.join(folder, "Выручка за год.xlsx")
    run(program, ["--view", "xlsx", "-o", target, report], locale="ru_RU.UTF-8")
    book = openpyxl.load_workbook(target)
    stored = openpyxl.load_workbook(target, data_only=True)
    if book.sheetnames != SHEETS:
        fault(report, f"sheets {book.sheetnames}")
        return

    for name in SHEETS:
        sheet = book[name]
        values = stored[name]
        heads = HEADS[name]
        keys = len(heads) - 3
        rows = list(sheet.iter_rows(values_only=True))
        if list(rows[0]) != heads:
            fault(report, f"{name}: header {rows[0]}")
        if sheet.freeze_panes != "A2":
            fault(report, f"{name}: frozen at {sheet.freeze_panes}")

        _, expected = csv_rows(program, report, GRAINS[name])
        data = rows[1:-1]
        if len(data) != len(expected):
            fault(report, f"{name}: {len(data)} rows, the CSV {len(expected)}")
            continue
        sums = [Decimal(0)] * 3
        widest = [0] * len(heads)
        for r, (row, want) in enumerate(zip(data, expected), start=2):
            year = int(want[0])
            figures = [Decimal(want[keys]), Decimal(want[keys + 1])]
            figures.append(figures[0] - figures[1])
            if row[0] != year:
                fault(report, f"{name}!A{r}: {row[0]!r}, not {year}")
            if name == "Месяцы":
                month = int(want[1])
                label = MONTHS[month - 1] if 1 <= month <= 12 else month
                if row[1] != label:
                    fault(report, f"{name}!B{r}: {row[1]!r}, not {label!r}")
            elif name == "Кварталы" and row[1] != int(want[1]):
                fault(report, f"{name}!B{r}: {row[1]!r}, not {want[1]}")
            for i, figure in enumerate(figures):
                cell = sheet.cell(row=r, column=keys + i + 1)
                # The double nearest to the two-decimal figure: exact to
                # the kopeck as a spreadsheet shows it.
                if not isinstance(cell.value, (int, float)) or cell.value != float(figure):
                    fault(report, f"{name}!{cell.coordinate}: {cell.value!r}, not {figure}")
                if cell.number_format != "#,##0.00":
                    fault(report, f"{name}!{cell.coordinate}: format {cell.number_format!r}")
                sums[i] += figure
                widest[keys + i] = max(widest[keys + i], len(f"{figure:,.2f}"))

        last = len(rows)
        total = rows[-1]
        if total[0] != "Итого":
            fault(report, f"{name}!A{last}: {total[0]!r}")
        for i, want in enumerate(sums):
            col = column_letter(keys + i)
            formula = f"=SUM({col}2:{col}{last - 1})"
            cell = sheet.cell(row=last, column=keys + i + 1)
            if cell.value != formula:
                fault(report, f"{name}!{col}{last}: {cell.value!r}, not {formula}")
            value = values.cell(row=last, column=keys + i + 1).value
            if value != float(want):
                fault(report, f"{name}!{col}{last}: stored {value!r}, not {want}")
            widest[keys + i] = max(widest[keys + i], len(f"{want:,.2f}"))
        for i, need in enumerate(widest):
            width = sheet.column_dimensions[column_letter(i)].width
            if width is None or width < max(need, len(heads[i])):
                fault(report, f"{name}: column {column_letter(i)} {width} wide for {need} characters")

    with zipfile.ZipFile(target) as zipped:
        names = zipped.namelist()
        charts = [n for n in names if re.fullmatch(r"xl/charts/chart\d+\.xml", n)]
        if len(charts) != 1:
            fault(report, f"charts {charts}")
            return
        chart = zipped.read(charts[0]).decode()
        months = len(csv_rows(program, report, "month")[1])
        checks = {
            "a column chart": '<c:barDir val="col"/>' in chart,
            "two series": chart.count("<c:ser>") == 2,
            "sales by month": f"'Месяцы'!$C$2:$C${months + 1}" in chart,
            "returns by month": f"'Месяцы'!$D$2:$D${months + 1}" in chart,
            "on the month sheet": "../drawings/drawing1.xml" in zipped.read(
                "xl/worksheets/_rels/sheet1.xml.rels").decode(),
        }
        for what, holds in checks.items():
            if not holds:
                fault(report, f"the chart is not {what}")


def main():
    program, reports = sys.argv[1], sys.argv[2:]
    with tempfile.TemporaryDirectory() as folder:
        for report in reports:
            check_report(program, report, folder)
    for line in faults:
        print(line)
    if faults:
        return 1
    print(f"{len(reports)} workbooks read back: as their CSV")
    return 0


if __name__ == "__main__":
    sys.exit(main())
