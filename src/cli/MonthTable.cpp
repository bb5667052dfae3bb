#include "MonthTable.h"

#include <cstdio>
#include <string_view>

#include "Cp1251Codec.h"

namespace kkm::cli {
namespace {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or
// a line break.
std::string CsvField(std::string_view text) {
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

}  // namespace

std::string MonthTableCsv(const MonthTable& table, const NumberFormat& format) {
    std::string csv = "year,month,sales,returns\n";
    for (const MonthSummary& month : table.Months) {
        csv.append(std::to_string(month.Year)).push_back(',');
        csv.append(std::to_string(month.Month)).push_back(',');
        csv.append(CsvField(SumText(month.Sales, format))).push_back(',');
        csv.append(CsvField(SumText(month.Returns, format))).push_back('\n');
    }
    return csv;
}

std::string MonthTableJson(const MonthTable& table, const NumberFormat& format) {
    std::string json = "{\"months\":[";
    for (std::size_t i = 0; i < table.Months.size(); ++i) {
        const MonthSummary& month = table.Months[i];
        if (i != 0) json.push_back(',');
        json.append("{\"year\":").append(std::to_string(month.Year));
        json.append(",\"month\":").append(std::to_string(month.Month));
        json.append(",\"sales\":").append(JsonString(SumText(month.Sales, format)));
        json.append(",\"returns\":").append(JsonString(SumText(month.Returns, format))).push_back('}');
    }
    json.append("],\"totals\":{\"sales\":").append(JsonString(table.Totals.Sales));
    json.append(",\"returns\":").append(JsonString(table.Totals.Returns)).append("}}\n");
    return json;
}

}  // namespace kkm::cli
