#!/usr/bin/python3
"""Opens a year's workbook of kkm-report in LibreOffice Calc, headless, and
does to "Месяцы" and "Записи" what a user does with the filter button of
"Продажи" and then of "Номер месяца":

    check_workbook_calc.py KKM_REPORT

The button works on the range around the cell it stands over, the table
grown over every filled row that touches it (collapseToCurrentRegion()).
On that range the sheet is sorted descending by Продажи and then filtered
on one month; after each step "Итого" must be on the row it was written
to, visible, its sums those of the rows the filter shows, and no chart may
draw it; the charts stay where they were, as large, whatever the filter
hides.

Needs LibreOffice Calc and its Python bridge (Debian: libreoffice-calc-nogui,
python3-uno; `make test` installs them). Without them it fails: a missing
office is no pass. Exits 1 with the faults found.
"""
import os
import shutil
import subprocess
import sys
import tempfile
from datetime import date, timedelta

faults = []


def fault(text):
    faults.append(text)


def year_report(path):
    """A report of every day of 2023 as the cash register writes it,
    Windows-1251: sales that differ from month to month and returns of
    about a thousandth of them."""
    lines = []
    day = date(2023, 1, 1)
    while day.year == 2023:
        sales = 1000 * day.month + 37 * day.day + (day.month * 7919 + day.day * 104729) % 1000 / 100
        lines += [f"Итог продаж: {sales:.2f}", f"Итог возвратов продаж: {sales / 1000:.2f}",
                  f"Дата: {day:%d.%m.%Y} 21:00"]
        day += timedelta(days=1)
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))


def heads_of(sheet):
    heads = {}
    for col in range(40):
        text = sheet.getCellByPosition(col, 0).getString()
        if not text:
            break
        heads[text] = col
    return heads


def total_row(sheet):
    for row in range(1, 2000):
        if sheet.getCellByPosition(0, row).getString() == "Итого":
            return row
    return None


def filter_button_range(sheet, sales):
    """The range the filter button over Продажи sorts and filters: the one
    around the first figure under it."""
    cursor = sheet.createCursorByRange(sheet.getCellByPosition(sales, 1))
    cursor.collapseToCurrentRegion()
    return cursor


def check_total(name, doc, sheet, total, region, sales, step):
    """Итого where it was written, visible, its Продажи the sum of the
    rows the filter shows; the header still the first row."""
    doc.calculateAll()
    where = f"{name}, {step}"
    if sheet.getCellByPosition(0, total).getString() != "Итого":
        fault(f"{where}: row {total + 1} holds {sheet.getCellByPosition(0, total).getString()!r}, not Итого")
    if sheet.getCellByPosition(sales, 0).getString() != "Продажи":
        fault(f"{where}: the header is no longer the first row")
    rows = sheet.getRows()
    if not rows.getByIndex(total).IsVisible:
        fault(f"{where}: Итого is hidden")
    end = region.getRangeAddress().EndRow
    visible = [r for r in range(1, end + 1) if rows.getByIndex(r).IsVisible]
    shown = round(sum(sheet.getCellByPosition(sales, r).getValue() for r in visible), 2)
    got = round(sheet.getCellByPosition(sales, total).getValue(), 2)
    if got != shown:
        fault(f"{where}: Итого's Продажи {got}, the {len(visible)} rows shown add up to {shown}")
    return visible


def check_charts(name, sheet, total):
    charts = sheet.getCharts()
    for index in range(charts.getCount()):
        chart = charts.getByIndex(index)
        for address in chart.getRanges():
            if address.StartRow <= total <= address.EndRow:
                fault(f"{name}: the chart {chart.getName()} draws rows {address.StartRow + 1}..{address.EndRow + 1}, "
                      f"Итого among them")
    return charts.getCount()


def chart_places(sheet):
    """Where each chart stands on the sheet and how large it is."""
    page = sheet.getDrawPage()
    places = []
    for index in range(page.getCount()):
        shape = page.getByIndex(index)
        places.append((shape.Position.X, shape.Position.Y, shape.Size.Width, shape.Size.Height))
    return places


def check_sheet(doc, name, filtered_month, want_charts):
    from com.sun.star.sheet.FilterOperator import EQUAL
    import uno
    sheet = doc.Sheets.getByName(name)
    heads = heads_of(sheet)
    sales, month = heads["Продажи"], heads["Номер месяца"]
    total = total_row(sheet)
    if total is None:
        fault(f"{name}: no Итого in column A")
        return
    region = filter_button_range(sheet, sales)
    address = region.getRangeAddress()
    if address.StartRow != 0 or address.EndRow >= total:
        fault(f"{name}: the filter button's range is rows {address.StartRow + 1}..{address.EndRow + 1}, "
              f"Итого on row {total + 1}")
    data_rows = address.EndRow
    charts = check_charts(name, sheet, total)
    if charts != want_charts:
        fault(f"{name}: {charts} charts, not {want_charts}")

    # Сортировать по убыванию, from the button of Продажи.
    field = uno.createUnoStruct("com.sun.star.table.TableSortField")
    field.Field = sales - address.StartColumn
    field.IsAscending = False
    descriptor = list(region.createSortDescriptor())
    for p in descriptor:
        if p.Name == "SortFields":
            p.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
        elif p.Name == "ContainsHeader":
            p.Value = True
    region.sort(tuple(descriptor))
    figures = [sheet.getCellByPosition(sales, r).getValue() for r in range(1, data_rows + 1)]
    if figures != sorted(figures, reverse=True) or len(figures) < 2:
        fault(f"{name}: not sorted descending by Продажи: {figures[:5]}...")
    check_total(name, doc, sheet, total, region, sales, "sorted descending by Продажи")
    check_charts(name, sheet, total)

    # One month, from the button of Номер месяца.
    criteria = region.createFilterDescriptor(True)
    criteria.ContainsHeader = True
    condition = uno.createUnoStruct("com.sun.star.sheet.TableFilterField")
    condition.Field = month - address.StartColumn
    condition.Operator = EQUAL
    condition.IsNumeric = True
    condition.NumericValue = filtered_month
    criteria.setFilterFields((condition,))
    places = chart_places(sheet)
    region.filter(criteria)
    if chart_places(sheet) != places:
        fault(f"{name}: the charts moved or changed their size with the filter: {places} -> {chart_places(sheet)}")
    visible = check_total(name, doc, sheet, total, region, sales, f"filtered on Номер месяца = {filtered_month}")
    if not 0 < len(visible) < data_rows:
        fault(f"{name}: the filter shows {len(visible)} of {data_rows} rows")
    if any(sheet.getCellByPosition(month, r).getValue() != filtered_month for r in visible):
        fault(f"{name}: the filter shows rows of other months")
    check_charts(name, sheet, total)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: check_workbook_calc.py KKM_REPORT")
    program = sys.argv[1]
    office_program = shutil.which("soffice")
    if office_program is None:
        print("check_workbook_calc.py: no soffice: LibreOffice Calc is missing "
              "(install libreoffice-calc-nogui and python3-uno: make test does)")
        return 1
    try:
        import uno
    except ImportError:
        print("check_workbook_calc.py: no Python bridge to LibreOffice (install python3-uno: make test does)")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        report = os.path.join(folder, "год.txt")
        workbook = os.path.join(folder, "год.xlsx")
        year_report(report)
        env = dict(os.environ, LC_ALL="ru_RU.UTF-8")
        done = subprocess.run([program, "--view", "xlsx", "-o", workbook, report], capture_output=True, env=env)
        if done.returncode != 0:
            print(f"kkm-report failed: {done.stderr.decode(errors='replace')}")
            return 1
        # The office's bridge, shared with the workbook's pictures.
        sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
        from calc_office import headless_office, prop
        with headless_office(office_program) as desktop:
            doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(workbook), "_blank", 0,
                                               (prop("Hidden", True),))
            if doc is None:
                raise SystemExit(f"LibreOffice cannot open {workbook}")
            try:
                check_sheet(doc, "Месяцы", 2, 2)
                check_sheet(doc, "Записи", 2, 0)
            finally:
                doc.close(True)
    for line in faults:
        print(line)
    if faults:
        return 1
    print("Месяцы and Записи sorted and filtered in LibreOffice Calc: Итого stayed on its row, whole")
    return 0


if __name__ == "__main__":
    sys.exit(main())
