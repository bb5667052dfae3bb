/*
 * Writes the month sums as CSV or as one JSON object. Both writers first call RowsOf, which has
 * PeriodSumsOf group the months by the chosen grain, so the two formats agree on the rows, their
 * order and their sums. Each then does its own quoting, and the JSON adds the totals and, for
 * quarters and years, how much of the period is covered. Nothing is kept between calls.
 */
#include "MonthTable.h"

#include <cstdint>
#include <cstdio>
#include <string_view>
#include <utility>

#include "Cp1251Codec.h"
#include "PeriodTotals.h"

namespace kkm::cli {
namespace {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or
// a line break.
std::string CsvField(std::string_view text) {
    // A sum such as 12,50 has to come out as "12,50": bare, its comma would split it into two
    // fields.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
    std::string field = "\"";
    for (const char c : text) {
        if (c == '"') field.push_back('"');
        field.push_back(c);
    }
    field.push_back('"');
    return field;
}

// A JSON string of a Windows-1251 text, in ASCII.
std::string JsonString(std::string_view cp1251) {
    std::string json = "\"";
    const QString text = FromCp1251(cp1251);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'"' || u == u'\\') {
            json.push_back('\\');
            json.push_back(static_cast<char>(u));
        } else if (u >= 0x20 && u < 0x7F) {
            json.push_back(static_cast<char>(u));
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(u));
            json.append(escape);
        }
    }
    json.push_back('"');
    return json;
}


// The rows of a table at its grain: the key fields (name, value) and the
// two sums of each.
struct TableRow {
    std::vector<std::pair<const char*, int>> Keys;
    Amount Sales;
    Amount Returns;
    std::uint16_t Months = 1;  // the calendar months a quarter or a year holds
    bool Partial = false;      // fewer than its three or twelve
};

// KeyNames and the Keys of each row must agree in number and order, since the CSV header is
// written from the first and the fields from the second. ListName is the JSON member that holds
// the rows.
struct TableRows {
    const char* ListName;
    std::vector<const char*> KeyNames;
    std::vector<TableRow> Rows;
};

TableRows RowsOf(const MonthTable& table, TableGrain by) {
    TableRows rows;
    switch (by) {
        case TableGrain::Month:
            rows = {"months", {"year", "month"}, {}};
            break;
        case TableGrain::Quarter:
            rows = {"quarters", {"year", "quarter"}, {}};
            break;
        case TableGrain::Year:
            rows = {"years", {"year"}, {}};
            break;
    }
    for (const PeriodSums& sums : PeriodSumsOf(table.Months, by)) {
        const PeriodRow& period = sums.Row;
        TableRow row{{{"year", period.Year}}, period.Sales, period.Returns, sums.Months, sums.Partial};
        // A year row has no second key, so its Number is dropped; for the other grains it is the
        // month or the quarter.
        if (rows.KeyNames.size() > 1) row.Keys.emplace_back(rows.KeyNames[1], period.Number);
        rows.Rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace

std::string MonthTableCsv(const MonthTable& table, TableGrain by) {
    const TableRows rows = RowsOf(table, by);
    std::string csv;
    // Each key name ends in a comma, as each key value does below, so the sums follow without a
    // separator of their own. With no rows the header still stands alone.
    for (const char* name : rows.KeyNames) csv.append(name).push_back(',');
    csv.append("sales,returns\n");
    for (const TableRow& row : rows.Rows) {
        for (const auto& [name, value] : row.Keys) csv.append(std::to_string(value)).push_back(',');
        csv.append(CsvField(SumText(row.Sales))).push_back(',');
        csv.append(CsvField(SumText(row.Returns))).push_back('\n');
    }
    return csv;
}

std::string MonthTableJson(const MonthTable& table, TableGrain by) {
    const TableRows rows = RowsOf(table, by);
    std::string json = "{\"";
    json.append(rows.ListName).append("\":[");
    for (std::size_t i = 0; i < rows.Rows.size(); ++i) {
        const TableRow& row = rows.Rows[i];
        json.append(i != 0 ? ",{" : "{");
        for (std::size_t k = 0; k < row.Keys.size(); ++k) {
            if (k != 0) json.push_back(',');
            json.append("\"").append(row.Keys[k].first).append("\":").append(std::to_string(row.Keys[k].second));
        }
        // The comma may lead here because every row has at least its year before it.
        json.append(",\"sales\":").append(JsonString(SumText(row.Sales)));
        json.append(",\"returns\":").append(JsonString(SumText(row.Returns)));
        if (by != TableGrain::Month) {
            json.append(",\"months\":").append(std::to_string(row.Months));
            json.append(",\"partial\":").append(row.Partial ? "true" : "false");
        }
        json.push_back('}');
    }
    json.append("],\"totals\":{\"sales\":").append(JsonString(table.Totals.Sales));
    json.append(",\"returns\":").append(JsonString(table.Totals.Returns)).append("}}\n");
    return json;
}

}  // namespace kkm::cli
