// The spreadsheet library's own cost of the workbook's largest part: ROWS
// rows of the records sheet's cells (a date, two amounts, a year, a month,
// a file's name, a line) in one table with a total row, written through
// libxlsxwriter alone, with no report read and no code of the program's.
// The workbook run's time beside this one's tells what the program adds to
// the library's work.
//
//     kkm-bench-xlsx-floor ROWS FILE.xlsx
#include <xlsxwriter.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: kkm-bench-xlsx-floor ROWS FILE.xlsx\n", stderr);
        return 2;
    }
    const auto rows = static_cast<lxw_row_t>(std::strtoul(argv[1], nullptr, 10));
    lxw_workbook* book = workbook_new(argv[2]);
    if (book == nullptr) return 1;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Records");
    lxw_format* money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00");
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");

    // Three shifts a day from 2000 on, dated without a time; amounts with
    // kopecks, a return now and then: figures as long as those of the
    // generated source (kkm-bench-source).
    std::uint32_t seed = 2008;
    for (lxw_row_t row = 1; row <= rows; ++row) {
        seed = seed * 1664525u + 1013904223u;
        worksheet_write_number(sheet, row, 0, 36526.0 + static_cast<double>(row / 3), date);
        worksheet_write_number(sheet, row, 2, static_cast<double>(seed % 500000) / 100.0, money);
        worksheet_write_number(sheet, row, 3, seed % 10 == 0 ? static_cast<double>(seed % 30000) / 100.0 : 0.0,
                               money);
        worksheet_write_number(sheet, row, 4, 2000.0 + static_cast<double>(row / 1100), nullptr);
        worksheet_write_number(sheet, row, 5, 1.0 + static_cast<double>((row / 90) % 12), nullptr);
        worksheet_write_string(sheet, row, 6, "source-1m.txt", nullptr);
        worksheet_write_number(sheet, row, 7, static_cast<double>(row) * 3.0 + 2.0, nullptr);
    }

    static const char* const heads[] = {"Date", "Text", "Sales", "Returns", "Year", "Month", "File", "Line"};
    lxw_table_column columns[8] = {};
    lxw_table_column* pointers[9] = {};
    for (int c = 0; c < 8; ++c) {
        columns[c].header = const_cast<char*>(heads[c]);
        if (c == 2 || c == 3) columns[c].total_function = LXW_TABLE_FUNCTION_SUM;
        pointers[c] = &columns[c];
    }
    lxw_table_options options{};
    options.name = const_cast<char*>("Records");
    options.total_row = LXW_TRUE;
    options.columns = pointers;
    if (worksheet_add_table(sheet, 0, 0, rows + 1, 7, &options) != LXW_NO_ERROR) return 1;
    return workbook_close(book) == LXW_NO_ERROR ? 0 : 1;
}
