#!/usr/bin/python3
"""A year's workbook as a bookkeeper uses it in LibreOffice Calc, headless,
each step printed to a PDF of its own sheet:

    python3 scripts/workbook-shots.py --year-report REPORT.txt
    python3 scripts/workbook-shots.py WORKBOOK.xlsx FOLDER

The first form writes a report of every day of 2023 (Windows-1251), sales
that differ from month to month and returns of about a thousandth of them,
for the workbook of the second.

- year.pdf: "Месяцы" as it opens, the table and the charts of sales and of
  returns;
- sorted.pdf: "Месяцы" sorted descending by "Продажи" on the range its
  filter button works on (the table and the cells that touch it);
- filtered.pdf: "Месяцы" filtered there on "Номер месяца" from 1 to 3;
- records.pdf: the first printed page of "Записи".

Needs LibreOffice Calc and its Python bridge (Debian: libreoffice-calc-nogui,
python3-uno). The locale is the caller's (the screenshots run it under
ru_RU.UTF-8).
"""
import os
import sys
from datetime import date, timedelta

import uno
from calc_office import headless_office, prop
from com.sun.star.sheet.FilterOperator import GREATER_EQUAL, LESS_EQUAL
from com.sun.star.sheet.FilterConnection import AND


def button_range(sheet):
    """The range the filter button of "Продажи" works on."""
    heads = {sheet.getCellByPosition(c, 0).getString(): c for c in range(10)}
    cursor = sheet.createCursorByRange(sheet.getCellByPosition(heads["Продажи"], 1))
    cursor.collapseToCurrentRegion()
    return cursor, heads


def sort_descending(sheet):
    region, heads = button_range(sheet)
    field = uno.createUnoStruct("com.sun.star.table.TableSortField")
    field.Field = heads["Продажи"]
    field.IsAscending = False
    descriptor = list(region.createSortDescriptor())
    for p in descriptor:
        if p.Name == "SortFields":
            p.Value = uno.Any("[]com.sun.star.table.TableSortField", (field,))
        elif p.Name == "ContainsHeader":
            p.Value = True
    region.sort(tuple(descriptor))


def filter_first_quarter(sheet):
    region, heads = button_range(sheet)
    criteria = region.createFilterDescriptor(True)
    criteria.ContainsHeader = True
    fields = []
    for operator, value in ((GREATER_EQUAL, 1), (LESS_EQUAL, 3)):
        field = uno.createUnoStruct("com.sun.star.sheet.TableFilterField")
        field.Connection = AND
        field.Field = heads["Номер месяца"]
        field.Operator = operator
        field.IsNumeric = True
        field.NumericValue = value
        fields.append(field)
    criteria.setFilterFields(tuple(fields))
    region.filter(criteria)


def print_sheet(desktop, workbook, name, step, pdf):
    """The workbook opened afresh, `step` done on the sheet `name`, which is
    then printed alone: its first page."""
    doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(workbook), "_blank", 0, (prop("Hidden", True),))
    if doc is None:
        sys.exit(f"workbook-shots.py: LibreOffice cannot open {workbook}")
    try:
        sheet = doc.Sheets.getByName(name)
        if step is not None:
            step(sheet)
        doc.calculateAll()
        for other in list(doc.Sheets.getElementNames()):
            if other != name:
                doc.Sheets.removeByName(other)
        filters = uno.Any("[]com.sun.star.beans.PropertyValue", (prop("PageRange", "1"),))
        doc.storeToURL(uno.systemPathToFileUrl(pdf),
                       (prop("FilterName", "calc_pdf_Export"), prop("FilterData", filters)))
    finally:
        doc.close(True)


def year_report(path):
    lines = []
    day = date(2023, 1, 1)
    while day.year == 2023:
        sales = 250000 + 40000 * ((day.month * 5) % 7) + 137 * day.day + (day.month * 7919 + day.day * 104729) % 1000
        lines += [f"Итог продаж: {sales / 100 * 100:.2f}", f"Итог возвратов продаж: {sales / 1000:.2f}",
                  f"Дата: {day:%d.%m.%Y} 21:00"]
        day += timedelta(days=1)
    with open(path, "wb") as out:
        out.write(("\r\n".join(lines) + "\r\n").encode("cp1251"))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--year-report":
        year_report(sys.argv[2])
        return
    if len(sys.argv) != 3:
        sys.exit("usage: python3 scripts/workbook-shots.py WORKBOOK.xlsx FOLDER")
    workbook, folder = (os.path.abspath(a) for a in sys.argv[1:])
    with headless_office() as desktop:
        print_sheet(desktop, workbook, "Месяцы", None, os.path.join(folder, "year.pdf"))
        print_sheet(desktop, workbook, "Месяцы", sort_descending, os.path.join(folder, "sorted.pdf"))
        print_sheet(desktop, workbook, "Месяцы", filter_first_quarter, os.path.join(folder, "filtered.pdf"))
        print_sheet(desktop, workbook, "Записи", None, os.path.join(folder, "records.pdf"))

if __name__ == "__main__":
    main()
