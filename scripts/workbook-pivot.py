#!/usr/bin/python3
"""A pivot table by year and quarter made from a workbook's "Записи" sheet
in LibreOffice Calc, headless, as a bookkeeper makes one: the records'
"Дата и время" grouped by years and quarters in the rows, the sums of
"Продажи" and "Возвраты" in the data. The pivot goes on a sheet of its own
in front of the others, and that sheet is printed to a PDF.

    python3 scripts/workbook-pivot.py WORKBOOK.xlsx OUT.pdf

Needs LibreOffice Calc and its Python bridge (Debian: libreoffice-calc-nogui,
python3-uno). LibreOffice keeps its profile in a folder of the run's own;
the locale is the caller's (the screenshots run it under ru_RU.UTF-8).
"""
import os
import sys

import uno
from calc_office import headless_office, prop
from com.sun.star.sheet.DataPilotFieldGroupBy import QUARTERS, YEARS
from com.sun.star.i18n.NumberFormatIndex import NUMBER_1000DEC2
from com.sun.star.sheet.DataPilotFieldOrientation import COLUMN, DATA, ROW
from com.sun.star.sheet.GeneralFunction import SUM
from com.sun.star.table import CellAddress

PIVOT_SHEET = "Сводная"


def add_pivot(doc):
    """The pivot of the table "Записи" on a sheet of its own, the first."""
    sheets = doc.Sheets
    # The new sheet first: the records' address (its sheet's index) is
    # taken after it.
    sheets.insertNewByName(PIVOT_SHEET, 0)
    sheet = sheets.getByName(PIVOT_SHEET)
    records = sheets.getByName("Записи")
    # The table "Записи", its header and records (the total row stands
    # below it).
    source = doc.DatabaseRanges.getByName("Записи").DataArea

    tables = sheet.DataPilotTables
    descriptor = tables.createDataPilotDescriptor()
    descriptor.SourceRange = source
    fields = descriptor.DataPilotFields
    date = fields.getByName("Дата и время")
    date.Orientation = ROW
    for name in ("Продажи", "Возвраты"):
        field = fields.getByName(name)
        field.Orientation = DATA
        field.Function = SUM
    descriptor.GrandTotalName = "Итого"
    descriptor.ShowFilterButton = False
    tables.insertNewByName("Поквартально", CellAddress(sheet.RangeAddress.Sheet, 0, 0), descriptor)

    # Grouped by the date's years and quarters, as Data > Group does.
    table = tables.getByName("Поквартально")
    info = uno.createUnoStruct("com.sun.star.sheet.DataPilotFieldGroupInfo")
    info.HasAutoStart = True
    info.HasAutoEnd = True
    info.HasDateValues = True
    # One part a call: the date is grouped by its years, and a field of
    # its own groups it by quarters.
    date = table.DataPilotFields.getByName("Дата и время")
    for part in (YEARS, QUARTERS):
        info.GroupBy = part
        quarters = date.createDateGroup(info)
    # Years, then quarters; the sums side by side. The names the table
    # shows are given, whatever the office's own language.
    date.setPropertyValue("Position", 0)
    date.setName("Год")
    quarters.Orientation = ROW
    quarters.setPropertyValue("Position", 1)
    quarters.setName("Квартал")
    for name, shown in (("Продажи", "Продажи, сумма"), ("Возвраты", "Возвраты, сумма")):
        table.DataPilotFields.getByName(name).setName(shown)
    table.DataPilotFields.getByName("Data").Orientation = COLUMN

    # The sums as the workbook shows them: grouped, two decimals, in the
    # document's locale. The sheet prints as the records do: their page
    # header (the sheet's name and the period) and footer.
    output = table.OutputRange
    locale = sheet.getCellByPosition(0, 0).CharLocale
    key = doc.NumberFormats.getFormatIndex(NUMBER_1000DEC2, locale)
    sheet.getCellRangeByPosition(2, output.StartRow, output.EndColumn, output.EndRow).NumberFormat = key
    for column in range(output.EndColumn + 1):
        sheet.Columns.getByIndex(column).OptimalWidth = True
    sheet.PageStyle = records.PageStyle


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: python3 scripts/workbook-pivot.py WORKBOOK.xlsx OUT.pdf")
    workbook, pdf = (os.path.abspath(a) for a in sys.argv[1:])
    with headless_office() as desktop:
        doc = desktop.loadComponentFromURL(uno.systemPathToFileUrl(workbook), "_blank", 0, (prop("Hidden", True),))
        if doc is None:
            sys.exit(f"workbook-pivot.py: LibreOffice cannot open {workbook}")
        try:
            add_pivot(doc)
            doc.calculateAll()
            # The pivot's sheet alone: the PDF takes the first page, which
            # the first sheet prints on.
            filters = uno.Any("[]com.sun.star.beans.PropertyValue", (prop("PageRange", "1"),))
            doc.storeToURL(uno.systemPathToFileUrl(pdf),
                           (prop("FilterName", "calc_pdf_Export"), prop("FilterData", filters)))
        finally:
            doc.close(True)  # and its lock file goes with it

if __name__ == "__main__":
    main()
