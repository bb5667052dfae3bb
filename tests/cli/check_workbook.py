#!/usr/bin/python3
"""Reads back the workbook kkm-report writes, as a spreadsheet program would,
and holds it against the CSV of the same report and against the report's
own records.

    check_workbook.py KKM_REPORT REPORT...
    check_workbook.py --records WORKBOOK SHEET_ROWS REPORT...
    check_workbook.py --cover KKM_REPORT
    check_workbook.py --edges KKM_REPORT

The first form, for each report and then for all of them as one report:
the sheets, each one table (its name, range,
header, filter, banded rows; below it, one empty row apart, a total row of
SUBTOTAL sums with their values stored); every month, quarter and year
figure equal, to the kopeck, to the CSV's at the same grain; the months
each quarter and year holds and its "неполный" mark, worked out here from
the month rows, and the same in the JSON; the month's date cell and its format beside its
year and number; Выручка's formula and value; the records sheet row by row
against the records read from the report here, to the kopeck, and its pivot
by month against the month table; the number formats, the frozen header
row, the column widths; the pages (A4, one page wide, the header row
repeated, the page header and footer); the document properties; the charts.
The workbook is written under a Russian locale (decimal comma) to a
Cyrillic file name, with SOURCE_DATE_EPOCH set.

The --cover form makes a workbook of a month, of a quarter and of a year
and holds their Месяцев and неполный against what was worked out by hand,
and their JSON rows as well.

The --edges form makes a workbook of what a cell cannot hold: a file name
in Windows-1251, a date text longer than a cell, a sum of 10^13; and checks
the workbook and what `check` says of the file.

The --records form checks a workbook made elsewhere (a test that sets a small
number of rows a sheet): its record sheets, split at SHEET_ROWS rows, against
the records of the REPORTs read as one.

Exits 1 with the faults found.
"""
import calendar
import csv
import io
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile
from datetime import datetime, timezone
from decimal import Decimal

import openpyxl

PERIOD_SHEETS = ["Месяцы", "Кварталы", "Годы"]
RECORDS = "Записи"
HEADS = {
    "Месяцы": ["Месяц", "Год", "Номер месяца", "Продажи", "Возвраты", "Выручка"],
    "Кварталы": ["Год", "Квартал", "Продажи", "Возвраты", "Выручка", "Месяцев", "Примечание"],
    "Годы": ["Год", "Продажи", "Возвраты", "Выручка", "Месяцев", "Примечание"],
    RECORDS: ["Дата и время", "Дата в отчете", "Продажи", "Возвраты", "Год", "Номер месяца", "Файл", "Строка"],
}
AMOUNTS = {"Продажи", "Возвраты", "Выручка"}
# The heads over text, to the left; every other head stands to the right,
# over its numbers or dates.
TEXT_HEADS = {"Дата в отчете", "Файл", "Примечание"}
GRAINS = {"Месяцы": "month", "Кварталы": "quarter", "Годы": "year"}
MONEY = "#,##0.00"
MONTH_FORMAT = "[$-419]MMMM YYYY"
MOST_ROWS = 1048576
CREATED = 1199145600  # 2008-01-01 00:00:00 UTC

MARK_DATE = "Дата:"
MARK_SALES = "Итог продаж:"
MARK_RETURNS = "Итог возвратов продаж:"
DATE_TIME = re.compile(r"(\d\d)\.(\d\d)\.(\d{4})(?:[ \t]+(\d{1,2}):(\d\d)(?::(\d\d))?)?")

faults = []


def fault(reports, text):
    faults.append(f"{' + '.join(os.path.basename(r) for r in reports)}: {text}")


def run(program, args, locale="C.UTF-8"):
    env = dict(os.environ, LC_ALL=locale, SOURCE_DATE_EPOCH=str(CREATED))
    done = subprocess.run([program] + args, capture_output=True, env=env)
    if done.returncode != 0:
        raise SystemExit(f"{' '.join(args)} failed: {done.stderr.decode(errors='replace')}")
    return done.stdout


def csv_rows(program, reports, grain):
    text = run(program, ["--view", "csv", "--by", grain] + reports).decode()
    rows = list(csv.reader(io.StringIO(text)))
    return rows[0], rows[1:]


def column_letter(index):
    return openpyxl.utils.get_column_letter(index + 1)


def cut(value):
    """A sum as the month table shows it: two decimals, the rest cut off."""
    return value.quantize(Decimal("0.01"), rounding="ROUND_DOWN")


# ---------------------------------------------------------------------------
# The report's records, read here on their own.

def source_records(reports):
    """The records of reports read as one, file after file, whose markers
    begin their lines: the totals since the date line before, the date text,
    the file and the line that close them; totals that no date follows as a
    record without a date."""
    records = []
    sales = returns = Decimal(0)
    has_totals = False
    last = None
    for report in reports:
        data = open(report, "rb").read()
        try:
            text = data.decode("utf-8-sig")
        except UnicodeDecodeError:
            text = data.decode("cp1251")
        name = os.path.basename(report)
        lines = re.split(r"\r\n|\n|\r", text)
        if lines and lines[-1] == "":
            lines.pop()
        for number, line in enumerate(lines, start=1):
            marks = [m for m in (MARK_DATE, MARK_SALES, MARK_RETURNS) if m in line]
            if not marks:
                continue
            if len(marks) > 1 or not line.startswith(marks[0]):
                raise SystemExit(f"{report}:{number}: a line this reader does not take")
            rest = line[len(marks[0]):].strip()
            if marks[0] == MARK_DATE:
                records.append({"date": rest, "file": name, "line": number, "sales": sales, "returns": returns})
                sales = returns = Decimal(0)
                has_totals = False
            else:
                # Blanks group the digits; the decimal mark is a point or a comma.
                value = Decimal(rest.replace(" ", "").replace(",", "."))
                if marks[0] == MARK_SALES:
                    sales += value
                else:
                    returns += value
                has_totals = True
                last = (name, number)
    if has_totals:
        records.append({"date": None, "file": last[0], "line": last[1], "sales": sales, "returns": returns})
    return records


def date_cell(text):
    """The date-time a date text is, with its format, or None."""
    found = DATE_TIME.fullmatch(text)
    if not found:
        return None
    day, month, year = int(found[1]), int(found[2]), int(found[3])
    if not (1900 <= year <= 9999 and 1 <= month <= 12 and 1 <= day <= calendar.monthrange(year, month)[1]):
        return None
    if found[4] is None:
        return datetime(year, month, day), "dd.mm.yyyy"
    hour, minute, second = int(found[4]), int(found[5]), int(found[6] or 0)
    if hour > 23 or minute > 59 or second > 59:
        return None
    return datetime(year, month, day, hour, minute, second), (
        "dd.mm.yyyy hh:mm:ss" if found[6] else "dd.mm.yyyy hh:mm")


def cell_text(value):
    """A text cell's text as a spreadsheet shows it: the characters the file
    writes as _xHHHH_ (control characters) are themselves again."""
    if not isinstance(value, str):
        return value
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda code: chr(int(code[1], 16)), value)


def markup(text):
    """A text as the page header and the properties hold it: control
    characters, which their markup cannot, as blanks."""
    return re.sub(r"[\x00-\x1f]", " ", text)


def period_of(records):
    """The period the pages and the properties name: the first and the last
    dated record's day."""
    dated = [r["date"] for r in records if r["date"] is not None]
    if not dated:
        return ""

    def day(text):
        cell = date_cell(text)
        return cell[0].strftime("%d.%m.%Y") if cell else markup(text[:24])

    first, last = day(dated[0]), day(dated[-1])
    return first if first == last else f"{first} – {last}"


# ---------------------------------------------------------------------------
# Checks of a sheet.

def check_table(reports, sheet, name, data_rows):
    heads = HEADS[RECORDS if name.startswith(RECORDS) else name]
    tables = list(sheet.tables.values())
    if len(tables) != 1:
        fault(reports, f"{name}: tables {list(sheet.tables.keys())}")
        return
    table = tables[0]
    last = column_letter(len(heads) - 1)
    rows = max(data_rows, 1)
    checks = {
        "its name": table.name == name and table.displayName == name,
        # The total row stands below the table, outside it (check_total_row).
        f"over A1:{last}{rows + 1}": table.ref == f"A1:{last}{rows + 1}",
        "a header row": table.headerRowCount in (None, 1),
        "without a total row of its own": table.totalsRowCount in (None, 0) and not table.totalsRowShown,
        "filtered by its header": table.autoFilter is not None and table.autoFilter.ref == f"A1:{last}{rows + 1}",
        "banded by rows": table.tableStyleInfo is not None and table.tableStyleInfo.showRowStripes,
        "of its columns": [c.name for c in table.tableColumns] == heads,
    }
    if "Выручка" in heads:
        formula = table.tableColumns[heads.index("Выручка")].calculatedColumnFormula
        checks["Выручка's formula"] = formula is not None and formula.attr_text == net_formula(name)[1:]
    for what, holds in checks.items():
        if not holds:
            fault(reports, f"{name}: the table is not {what} ({table.ref})")


def net_formula(name):
    return f"={name}[[#This Row],[Продажи]]-{name}[[#This Row],[Возвраты]]"


def check_total_row(reports, sheet, values, name, data_rows, sums):
    """The total row below the table after one empty row: Итого,
    SUBTOTAL(109) of each amount column with the sum stored, in bold."""
    heads = HEADS[RECORDS if name.startswith(RECORDS) else name]
    gap = max(data_rows, 1) + 2
    if any(c.value is not None for c in sheet[gap]):
        fault(reports, f"{name}: row {gap} between the table and Итого holds {[c.value for c in sheet[gap]]}")
    row = gap + 1
    label = sheet.cell(row=row, column=1)
    if label.value != "Итого" or not label.font.b:
        fault(reports, f"{name}!A{row}: {label.value!r}, bold: {label.font.b}")
    # The amounts alone are summed: the other cells of the row are empty.
    others = [c.coordinate for i, c in enumerate(sheet[row][1:len(heads)], start=1)
              if heads[i] not in sums and c.value is not None]
    if others:
        fault(reports, f"{name}: the total row holds {others} beside its sums")
    for head, want in sums.items():
        column = heads.index(head) + 1
        cell = sheet.cell(row=row, column=column)
        if cell.value != f"=SUBTOTAL(109,{name}[{head}])":
            fault(reports, f"{name}!{cell.coordinate}: {cell.value!r}")
        stored = values.cell(row=row, column=column).value
        if stored != float(want):
            fault(reports, f"{name}!{cell.coordinate}: stored {stored!r}, not {want}")
        if cell.number_format != MONEY or not cell.font.b:
            fault(reports, f"{name}!{cell.coordinate}: format {cell.number_format!r}, bold: {cell.font.b}")


def check_pages(reports, sheet, name, period):
    setup = sheet.page_setup
    header = sheet.oddHeader
    checks = {
        "on A4": setup.paperSize == 9,
        "landscape" if name == "Месяцы" else "portrait":
            setup.orientation == ("landscape" if name == "Месяцы" else "portrait"),
        "one page wide": sheet.sheet_properties.pageSetUpPr is not None
        and sheet.sheet_properties.pageSetUpPr.fitToPage and setup.fitToWidth in (None, 1)
        and setup.fitToHeight == 0,
        "with its header row on every page": sheet.print_title_rows == "$1:$1",
        "headed by the sheet's name": header.left.text == "&A",
        # "&" starts a code: the period's own is shown as the full-width "＆".
        "headed by the period": (header.right.text or "") == period.replace("&", "＆"),
        "numbered": sheet.oddFooter.center.text == "Страница &P из &N",
    }
    for what, holds in checks.items():
        if not holds:
            fault(reports, f"{name}: printed not {what}")


def check_widths(reports, sheet, name, widest):
    """Each column as wide as its widest text and its head; "Дата в отчете"
    left empty as narrow as the longest word of its head, wrapped."""
    heads = HEADS[RECORDS if name.startswith(RECORDS) else name]
    for i, need in enumerate(widest):
        width = sheet.column_dimensions[column_letter(i)].width
        if heads[i] == "Дата в отчете" and need == 0:
            word = max(len(w) for w in heads[i].split())
            head = sheet.cell(row=1, column=i + 1)
            if width is None or not word <= width <= word + 3 or not head.alignment.wrap_text:
                fault(reports, f"{name}: the empty column {column_letter(i)} {width} wide, its head wrapped: "
                              f"{head.alignment.wrap_text}")
        elif width is None or width < min(max(need, len(heads[i])), WIDEST):
            fault(reports, f"{name}: column {column_letter(i)} {width} wide for {need} characters")


def check_common(reports, sheet, name):
    heads = HEADS[RECORDS if name.startswith(RECORDS) else name]
    if [c.value for c in sheet[1]][:len(heads)] != heads:
        fault(reports, f"{name}: header {[c.value for c in sheet[1]]}")
    for cell, head in zip(sheet[1], heads):
        # A text and its head stand a blank off the left edge, off the
        # figures of the column before.
        want = ("left", 1) if head in TEXT_HEADS else ("right", 0)
        got = (cell.alignment.horizontal, cell.alignment.indent)
        if got != want:
            fault(reports, f"{name}!{cell.coordinate}: {head} aligned {got}, not {want}")
    if not sheet.print_options.gridLines:
        fault(reports, f"{name}: printed without grid lines")
    if sheet.freeze_panes != "A2":
        fault(reports, f"{name}: frozen at {sheet.freeze_panes}")


def period_cover(month_rows, name):
    """(months, partial) of each quarter or year row, in calendar order,
    worked out from the month table: the distinct calendar months of the
    period that have a row; quarter 0 (the months that are no calendar
    month) counts its rows and is never partial."""
    cover = {}
    for year, month, *_ in month_rows:
        year, month = int(year), int(month)
        calendar_month = 1 <= month <= 12
        key = (year, (month + 2) // 3 if calendar_month else 0) if name == "Кварталы" else (year,)
        months, rows = cover.setdefault(key, (set(), 0))
        if calendar_month:
            months.add(month)
        cover[key] = (months, rows + 1)
    rows = []
    for key in sorted(cover):
        months, count = cover[key]
        if name == "Кварталы" and key[1] == 0:
            rows.append((count, False))
        else:
            rows.append((len(months), len(months) < (3 if name == "Кварталы" else 12)))
    return rows


def check_json_cover(program, reports, name, expected, cover):
    """The JSON rows of the same grain: their keys and the same cover."""
    grain = GRAINS[name]
    listed = json.loads(run(program, ["--view", "json", "--by", grain] + reports))[grain + "s"]
    got = [(r["year"], r.get("quarter"), r["months"], r["partial"]) for r in listed]
    want = [(int(e[0]), int(e[1]) if name == "Кварталы" else None, m, p) for e, (m, p) in zip(expected, cover)]
    if got != want:
        fault(reports, f"--view json --by {grain}: {got}, not {want}")


def check_periods(program, reports, book, stored, period):
    for name in PERIOD_SHEETS:
        sheet = book[name]
        values = stored[name]
        heads = HEADS[name]
        first_amount = heads.index("Продажи")
        check_common(reports, sheet, name)
        check_pages(reports, sheet, name, period)

        _, expected = csv_rows(program, reports, GRAINS[name])
        if name != "Месяцы":
            cover = period_cover(csv_rows(program, reports, "month")[1], name)
            check_json_cover(program, reports, name, expected, cover)
        check_table(reports, sheet, name, len(expected))
        rows = list(sheet.iter_rows(min_row=2, max_row=len(expected) + 1))
        sums = {h: Decimal(0) for h in heads if h in AMOUNTS}
        widest = [0] * len(heads)
        for r, (row, want) in enumerate(zip(rows, expected), start=2):
            year = int(want[0])
            keys = {"Год": year}
            if name == "Месяцы":
                month = int(want[1])
                keys["Номер месяца"] = month
                cell = row[0]
                if 1 <= month <= 12:
                    if cell.value != datetime(year, month, 1) or cell.number_format != MONTH_FORMAT:
                        fault(reports, f"{name}!A{r}: {cell.value!r} as {cell.number_format!r}")
                elif cell.value is not None:
                    fault(reports, f"{name}!A{r}: {cell.value!r} for month {month}")
            elif name == "Кварталы":
                keys["Квартал"] = int(want[1])
            if name != "Месяцы":
                months, partial = cover[r - 2]
                keys["Месяцев"] = months
                keys["Примечание"] = "неполный" if partial else None
                widest[heads.index("Месяцев")] = max(widest[heads.index("Месяцев")], len(str(months)))
                if partial:
                    widest[heads.index("Примечание")] = len("неполный")
            for head, value in keys.items():
                if row[heads.index(head)].value != value:
                    fault(reports, f"{name}!{row[heads.index(head)].coordinate}: {row[heads.index(head)].value!r}, "
                                  f"not {value}")
            figures = {"Продажи": Decimal(want[-2]), "Возвраты": Decimal(want[-1])}
            figures["Выручка"] = figures["Продажи"] - figures["Возвраты"]
            for head, figure in figures.items():
                col = heads.index(head)
                cell = row[col]
                stored_value = values.cell(row=r, column=col + 1).value
                # The double nearest to the two-decimal figure: exact to
                # the kopeck as a spreadsheet shows it.
                if head == "Выручка" and cell.value != net_formula(name):
                    fault(reports, f"{name}!{cell.coordinate}: {cell.value!r}")
                if not isinstance(stored_value, (int, float)) or stored_value != float(figure):
                    fault(reports, f"{name}!{cell.coordinate}: {stored_value!r}, not {figure}")
                if cell.number_format != MONEY:
                    fault(reports, f"{name}!{cell.coordinate}: format {cell.number_format!r}")
                sums[head] += figure
                widest[col] = max(widest[col], len(f"{figure:,.2f}"))
        check_total_row(reports, sheet, values, name, len(expected), sums)
        for head, total in sums.items():
            widest[heads.index(head)] = max(widest[heads.index(head)], len(f"{total:,.2f}"))
        check_widths(reports, sheet, name, widest)


def record_sheet_names(count, per_sheet):
    sheets = max(1, -(-count // per_sheet))
    return [RECORDS] + [f"{RECORDS}_{k}" for k in range(2, sheets + 1)]


def check_records(reports, book, stored, sheet_rows, period):
    """The record sheets against the reports' records, row by row; gives
    the (year, month) the rows sum their records into, in order."""
    records = source_records(reports)
    per_sheet = sheet_rows - 3
    names = record_sheet_names(len(records), per_sheet)
    got = [n for n in book.sheetnames if n.startswith(RECORDS)]
    if got != names:
        fault(reports, f"record sheets {got}, not {names}")
        return None
    months = []
    for k, name in enumerate(names):
        sheet = book[name]
        values = stored[name]
        part = records[k * per_sheet:(k + 1) * per_sheet]
        check_common(reports, sheet, name)
        check_pages(reports, sheet, name, period)
        check_table(reports, sheet, name, len(part))
        heads = HEADS[RECORDS]
        widest = [0] * len(heads)
        sums = {"Продажи": Decimal(0), "Возвраты": Decimal(0)}
        for r, record in enumerate(part, start=2):
            row = {h: sheet.cell(row=r, column=i + 1) for i, h in enumerate(heads)}
            texts = {h: cell_text(row[h].value) for h in ("Дата в отчете", "Файл")}
            where = f"{name}!{r} (line {record['line']})"
            when = date_cell(record["date"]) if record["date"] is not None else None
            if when:
                if row["Дата и время"].value != when[0] or row["Дата и время"].number_format != when[1]:
                    fault(reports, f"{where}: {row['Дата и время'].value!r} as {row['Дата и время'].number_format!r}")
                if row["Дата в отчете"].value is not None:
                    fault(reports, f"{where}: a date cell and the text {row['Дата в отчете'].value!r}")
            else:
                if row["Дата и время"].value is not None:
                    fault(reports, f"{where}: {row['Дата и время'].value!r} for {record['date']!r}")
                if texts["Дата в отчете"] != cell_cut(record["date"]):
                    fault(reports, f"{where}: the date text {texts['Дата в отчете']!r}, not {record['date']!r}")
            for head in ("Продажи", "Возвраты"):
                figure = record["sales" if head == "Продажи" else "returns"]
                value = values.cell(row=r, column=heads.index(head) + 1).value
                # Every decimal the report gave, shown with two.
                if not isinstance(value, (int, float)) or value != float(figure):
                    fault(reports, f"{where}: {head} {value!r}, not {figure}")
                if row[head].number_format != MONEY:
                    fault(reports, f"{where}: {head} as {row[head].number_format!r}")
                sums[head] += figure
            if texts["Файл"] != record["file"] or row["Строка"].value != record["line"]:
                fault(reports, f"{where}: from {texts['Файл']!r} line {row['Строка'].value!r}")
            year, month = row["Год"].value, row["Номер месяца"].value
            if not isinstance(year, int) or not isinstance(month, int):
                fault(reports, f"{where}: summed into {year!r}.{month!r}")
            months.append((year, month, record))
            for i, head in enumerate(heads):
                if head in ("Продажи", "Возвраты"):
                    widest[i] = max(widest[i], len(f"{row_figure(record, head):,.2f}"))
                elif head == "Дата и время" and when:
                    widest[i] = max(widest[i], len(when[0].strftime("%d.%m.%Y %H:%M")))
                elif row[head].value is not None:
                    widest[i] = max(widest[i], len(str(texts.get(head, row[head].value))))
        if not part and any(c.value is not None for c in sheet[2]):
            fault(reports, f"{name}: no record, but row 2 holds {[c.value for c in sheet[2]]}")
        check_total_row(reports, sheet, values, name, len(part), sums)
        check_widths(reports, sheet, name, widest)
    return months


def row_figure(record, head):
    return record["sales" if head == "Продажи" else "returns"]


def check_pivot(program, reports, months):
    """The records by the month they are summed into give the month
    table's figures, but for the decimals each month row cut off."""
    _, rows = csv_rows(program, reports, "month")
    table = {}
    for year, month, sales, returns in rows:
        sums = table.setdefault((int(year), int(month)), [Decimal(0), Decimal(0), 0])
        sums[0] += Decimal(sales)
        sums[1] += Decimal(returns)
        sums[2] += 1
    pivot = {}
    for year, month, record in months:
        sums = pivot.setdefault((year, month), [Decimal(0), Decimal(0), True])
        sums[0] += record["sales"]
        sums[1] += record["returns"]
        # Amounts of at most two decimals: no month row cuts anything.
        sums[2] = sums[2] and all(v == v.quantize(Decimal("0.01")) for v in (record["sales"], record["returns"]))
    if set(pivot) != set(table):
        fault(reports, f"the records' months {sorted(pivot)}, the table's {sorted(table)}")
        return
    for key, (sales, returns, count) in table.items():
        exact_sales, exact_returns, whole_kopecks = pivot[key]
        for what, shown, exact in (("sales", sales, exact_sales), ("returns", returns, exact_returns)):
            # Each month row cuts less than a kopeck off its sum.
            holds = exact == shown if whole_kopecks else abs(exact - shown) < Decimal("0.01") * count
            if not holds:
                fault(reports, f"{key}: the records' {what} add up to {exact}, the table's to {shown}")


def check_properties(reports, book, zipped, period, version):
    properties = book.properties
    name = ", ".join(markup(os.path.basename(r)) for r in reports)
    want = {
        "title": "Продажи и возвраты по месяцам",
        "subject": f"Период: {period}" if period else None,
        "keywords": name,
        "description": f"Сделано программой kkm-report {version} из отчета ККМ: {name}",
        "created": datetime.fromtimestamp(CREATED, timezone.utc).replace(tzinfo=None),
    }
    for field, value in want.items():
        if getattr(properties, field) != value:
            fault(reports, f"the property {field} is {getattr(properties, field)!r}, not {value!r}")
    custom = zipped.read("docProps/custom.xml").decode()
    program = f'name="Программа"><vt:lpwstr>kkm-report {version}</vt:lpwstr>'
    if program not in custom:
        fault(reports, f"no program property in {custom}")


def is_date_series(months):
    """Whether the month rows (year, month) make a series a date axis draws:
    each a calendar month, each after the one before."""
    keys = [(int(year), int(month)) for year, month, *_ in months]
    return all(1 <= m <= 12 and 1900 <= y <= 9999 for y, m in keys) and all(a < b for a, b in zip(keys, keys[1:]))


def check_chart(reports, zipped, month_rows):
    """The charts, sales and then returns, one series each: along the
    month's date when the months are a date series, otherwise by each
    month's year and number in the table's order; every month named, the
    amounts grouped by thousands; their ranges end at the last month."""
    months = len(month_rows)
    by_date = is_date_series(month_rows)
    names = zipped.namelist()
    charts = sorted(n for n in names if re.fullmatch(r"xl/charts/chart\d+\.xml", n))
    if len(charts) != 2:
        fault(reports, f"charts {charts}")
        return
    drawing = zipped.read("xl/drawings/_rels/drawing1.xml.rels").decode()
    for chart_name, column, title in zip(charts, "DE", ("Продажи по месяцам", "Возвраты по месяцам")):
        chart = zipped.read(chart_name).decode()
        key = "A" if by_date else "B"
        key_end = "A" if by_date else "C"
        checks = {
            "a column chart": '<c:barDir val="col"/>' in chart,
            "one series": chart.count("<c:ser>") == 1,
            f"titled {title}": f"<a:t>{title}</a:t>" in chart,
            "by the month's date" if by_date else "by the month's year and number":
                f"'Месяцы'!${key}$2:${key_end}${months + 1}" in chart,
            "with the months' names" if by_date else "without a date format":
                ('formatCode="[$-419]MMMM YYYY"' in chart) == by_date,
            f"of column {column}, the months only": f"'Месяцы'!${column}$2:${column}${months + 1}<" in chart,
            "with every month named": '<c:tickLblSkip val="1"/>' in chart,
            "with the months' names slanted, to fit": '<a:bodyPr rot="-2700000"' in chart,
            "with amounts grouped by thousands": 'formatCode="#,##0"' in chart,
            "on the month sheet": os.path.basename(chart_name) in drawing,
        }
        for what, holds in checks.items():
            if not holds:
                fault(reports, f"{chart_name}: not {what}")
    if "../drawings/drawing1.xml" not in zipped.read("xl/worksheets/_rels/sheet1.xml.rels").decode():
        fault(reports, "the charts are not on the month sheet")
    # Put where they stand, not moved or shrunk with the rows a filter hides.
    anchors = zipped.read("xl/drawings/drawing1.xml").decode().count('<xdr:twoCellAnchor editAs="absolute">')
    if anchors != 2:
        fault(reports, f"{anchors} charts of 2 fixed in place")


def check_report(program, reports, folder, version):
    """`reports`: the files of one reports, read as one."""
    target = os.path.join(folder, "Выручка за год.xlsx")
    run(program, ["--view", "xlsx", "-o", target] + reports, locale="ru_RU.UTF-8")
    book = openpyxl.load_workbook(target)
    stored = openpyxl.load_workbook(target, data_only=True)
    records = source_records(reports)
    sheets = PERIOD_SHEETS + record_sheet_names(len(records), MOST_ROWS - 3)
    if book.sheetnames != sheets:
        fault(reports, f"sheets {book.sheetnames}")
        return
    period = period_of(records)
    check_periods(program, reports, book, stored, period)
    months = check_records(reports, book, stored, MOST_ROWS, period)
    if months is not None:
        check_pivot(program, reports, months)
    with zipfile.ZipFile(target) as zipped:
        check_properties(reports, book, zipped, period, version)
        check_chart(reports, zipped, csv_rows(program, reports, "month")[1])


def report_of_months(path, months):
    """A report of a record on the 10th of each (year, month), Windows-1251."""
    lines = []
    for year, month in months:
        lines += [f"Итог продаж: {1000 + month}.50", "Итог возвратов продаж: 1", f"Дата: 10.{month:02}.{year} 21:00"]
    with open(path, "wb") as out:
        out.write(("\n".join(lines) + "\n").encode("cp1251"))


# Worked by hand: the reports' months; the rows of Кварталы and Годы as
# (year, quarter, Месяцев, Примечание), and as (year, Месяцев, Примечание).
COVER_CASES = {
    "январь": ([(2023, 1)], [(2023, 1, 1, "неполный")], [(2023, 1, "неполный")]),
    "квартал": ([(2023, 1), (2023, 2), (2023, 3)], [(2023, 1, 3, None)], [(2023, 3, "неполный")]),
    # January again at the year's end counts once; a month 13 is quarter 0.
    "год": ([(2023, m) for m in range(1, 13)] + [(2023, 1), (2023, 13)],
            [(2023, 0, 1, None)] + [(2023, q, 3, None) for q in range(1, 5)], [(2023, 12, None)]),
}


MOST_CELL = 32767
WIDEST = 100


def cell_cut(text):
    """A text as a cell holds it: at most 32,767 characters, the last "…"
    where it was longer."""
    return text if len(text) <= MOST_CELL else text[:MOST_CELL - 1] + "…"


def check_edges(program, folder):
    """What a cell cannot hold: a file named in Windows-1251 (from a Windows
    share) shown decoded in "Файл" and the keywords; a date text longer
    than a cell cut with "…", and check naming it; a record of 10^13 named
    by check with its month, quarter and year."""
    name = "Январь.txt"
    path = os.path.join(os.fsencode(folder), name.encode("cp1251"))
    long_date = "15.01.2023 " + "я" * (MOST_CELL + 5)
    lines = ["Итог продаж: 10000000000000", "Итог возвратов продаж: 1", "Дата: 10.01.2023 21:00",
             "Итог продаж: 1", "Итог возвратов продаж: 0", "Дата: " + long_date]
    with open(path, "wb") as out:
        out.write(("\n".join(lines) + "\n").encode("cp1251"))
    target = os.path.join(folder, "edges.xlsx")
    run(program, ["--view", "xlsx", "-o", target, path])
    book = openpyxl.load_workbook(target)
    records = book[RECORDS]
    files = [records.cell(row=r, column=7).value for r in (2, 3)]
    if files != [name, name]:
        fault([name], f"Файл {files}, not {name}")
    if book.properties.keywords != name:
        fault([name], f"keywords {book.properties.keywords!r}")
    text = records.cell(row=3, column=2).value
    if text != cell_cut(long_date) or len(text) != MOST_CELL:
        fault([name], f"the long date text: {len(text or '')} characters, ending {(text or '')[-3:]!r}")
    if not WIDEST - 2 <= records.column_dimensions["B"].width <= WIDEST + 1:
        fault([name], f"the long date text's column {records.column_dimensions['B'].width} wide")
    env = dict(os.environ, LC_ALL="C.UTF-8")
    done = subprocess.run([program, "check", path], capture_output=True, env=env)
    said = done.stdout.decode().splitlines()
    beyond = ", 10^13 or more: a spreadsheet keeps 15 significant digits, so the workbook loses its kopecks"
    shown = os.path.join(folder, name)
    want = [f"{shown}:3: the sales of the record are 10000000000000.00{beyond}.",
            f"{shown}:6: the date text is longer than a spreadsheet cell holds (32783 characters, of 32,767): "
            f"the workbook cuts it, an ellipsis last; the sales of month 01.2023 are 10000000000001.00{beyond}; "
            f"the sales of quarter 1 of 2023 are 10000000000001.00{beyond}; "
            f"the sales of the year 2023 are 10000000000001.00{beyond}."]
    if done.returncode != 1 or said != want:
        fault([name], f"check said ({done.returncode}) {said}, not {want}")


def check_cover(program, folder):
    """Месяцев and неполный of a one-month, a one-quarter and a whole-year
    workbook, and the same in the JSON."""
    for name, (months, quarters, years) in COVER_CASES.items():
        report = os.path.join(folder, f"{name}.txt")
        report_of_months(report, months)
        target = os.path.join(folder, f"{name}.xlsx")
        run(program, ["--view", "xlsx", "-o", target, report])
        book = openpyxl.load_workbook(target)
        for sheet_name, want in (("Кварталы", quarters), ("Годы", years)):
            sheet = book[sheet_name]
            heads = HEADS[sheet_name]
            keys = [heads.index(h) for h in heads if h in ("Год", "Квартал", "Месяцев", "Примечание")]
            got = [tuple(row[k].value for k in keys) for row in sheet.iter_rows(min_row=2, max_row=len(want) + 1)]
            if got != want:
                fault([report], f"{sheet_name}: {got}, not {want}")
            grain = GRAINS[sheet_name]
            listed = json.loads(run(program, ["--view", "json", "--by", grain, report]))[grain + "s"]
            got = [tuple(r[k] for k in ("year", "quarter", "months") if k in r) + ("неполный" if r["partial"] else None,)
                   for r in listed]
            if got != want:
                fault([report], f"--view json --by {grain}: {got}, not {want}")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--cover":
        with tempfile.TemporaryDirectory() as folder:
            check_cover(sys.argv[2], folder)
        done = f"{len(COVER_CASES)} workbooks: their quarters' and years' months and marks"
    elif len(sys.argv) == 3 and sys.argv[1] == "--edges":
        with tempfile.TemporaryDirectory() as folder:
            check_edges(sys.argv[2], folder)
        done = "a Windows-1251 file name, a date text beyond a cell and sums beyond 10^13"
    elif len(sys.argv) >= 5 and sys.argv[1] == "--records":
        workbook, sheet_rows, reports = sys.argv[2], int(sys.argv[3]), sys.argv[4:]
        book = openpyxl.load_workbook(workbook)
        stored = openpyxl.load_workbook(workbook, data_only=True)
        check_records(reports, book, stored, sheet_rows, period_of(source_records(reports)))
        done = f"the records of {len(reports)} files read back, {sheet_rows} rows a sheet"
    else:
        program, reports = sys.argv[1], sys.argv[2:]
        version = run(program, ["--version"]).decode().split()[1]
        # Each report alone, then all as one: the records name their files.
        runs = [[r] for r in reports] + ([reports] if len(reports) > 1 else [])
        with tempfile.TemporaryDirectory() as folder:
            for report in runs:
                check_report(program, report, folder, version)
        done = f"{len(runs)} workbooks read back: as their CSV and their records"
    for line in faults:
        print(line)
    if faults:
        return 1
    print(done)
    return 0


if __name__ == "__main__":
    sys.exit(main())
