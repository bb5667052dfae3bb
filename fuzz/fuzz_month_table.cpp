// The month table of arbitrary sources, as kkm-report --view csv and json
// write it, by month, quarter and year.
//
// Checked: each CSV is its header and a row per month (quarter, year), every
// row with the header's number of fields (RFC 4180 quoting) and ending in a
// line end; each JSON is one valid document, ASCII only, whose list holds
// as many rows as the CSV of the same grain, with the report's totals; a
// year row stands for one or more quarter rows.
//
// Input: the first byte picks the decimal mark; the rest is the source.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Error.h"
#include "FuzzSupport.h"
#include "LineSplitter.h"
#include "MonthTable.h"
#include "NumberText.h"
#include "Report.h"
#include "ReportStream.h"

namespace {

using kkm::fuzz::Escaped;

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "==== fuzz check failed: %s: %s\n", what, Escaped(detail).c_str());
    std::abort();
}

// The fields of each line of a CSV text, quoted fields read as RFC 4180
// has them.
std::vector<std::size_t> FieldCounts(std::string_view csv) {
    std::vector<std::size_t> counts;
    std::size_t fields = 1;
    bool quoted = false;
    for (std::size_t i = 0; i < csv.size(); ++i) {
        const char c = csv[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < csv.size() && csv[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                }
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            ++fields;
        } else if (c == '\n') {
            counts.push_back(fields);
            fields = 1;
        }
    }
    if (quoted) Fail("a CSV quote left open", csv);
    if (!csv.empty() && csv.back() != '\n') Fail("a CSV without its last line end", csv);
    return counts;
}

struct Grain {
    kkm::TableGrain By;
    const char* Header;
    const char* List;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const kkm::NumberFormat format{(data[0] & 1) != 0 ? ',' : '.'};
    const std::string_view source(reinterpret_cast<const char*>(data) + 1, size - 1);

    kkm::cli::MonthTable table;
    kkm::ReportStream stream{kkm::ReportStream::Consumer{}};
    struct Months : kkm::RunSink {
        explicit Months(kkm::cli::MonthTable& table) : Table(table) {}
        void Month(const kkm::MonthSummary& month) override { Table.Months.push_back(month); }
        kkm::cli::MonthTable& Table;
    } sink(table);
    kkm::ReportRun<kkm::ReportStream> run(stream, format, &sink);
    try {
        kkm::ForEachLine(source, [&](std::string_view text) { run.Read(text); });
        table.Totals = run.Close();
    } catch (const kkm::KkmError&) {
        return 0;  // a report that stops has no table
    }

    const Grain grains[] = {
        {kkm::TableGrain::Month, "year,month,sales,returns", "months"},
        {kkm::TableGrain::Quarter, "year,quarter,sales,returns", "quarters"},
        {kkm::TableGrain::Year, "year,sales,returns", "years"},
    };
    std::size_t rowsOf[3] = {};
    for (std::size_t g = 0; g < 3; ++g) {
        const Grain& grain = grains[g];
        const std::string csv = kkm::cli::MonthTableCsv(table, grain.By);
        if (csv.rfind(std::string(grain.Header) + "\n", 0) != 0) Fail("a CSV without its header", csv);
        const std::vector<std::size_t> counts = FieldCounts(csv);
        const std::size_t headerFields = counts.front();
        for (const std::size_t fields : counts) {
            if (fields != headerFields) Fail("a CSV row of another width", csv);
        }
        const std::size_t rows = counts.size() - 1;
        if (grain.By == kkm::TableGrain::Month && rows != table.Months.size()) Fail("a month row missing", csv);
        rowsOf[g] = rows;

        const std::string json = kkm::cli::MonthTableJson(table, grain.By);
        for (const char c : json) {
            if (static_cast<unsigned char>(c) >= 0x80) Fail("JSON beyond ASCII", json);
        }
        if (json.empty() || json.back() != '\n') Fail("JSON without its line end", json);
        QJsonParseError error{};
        const QJsonDocument document =
            QJsonDocument::fromJson(QByteArray(json.data(), static_cast<qsizetype>(json.size())), &error);
        if (error.error != QJsonParseError::NoError || !document.isObject()) Fail("JSON that does not parse", json);
        const QJsonObject object = document.object();
        const QJsonValue list = object.value(QLatin1String(grain.List));
        if (!list.isArray()) Fail("JSON without its list", json);
        if (static_cast<std::size_t>(list.toArray().size()) != rows) Fail("JSON and CSV of other rows", json);
        const QJsonObject totals = object.value(QLatin1String("totals")).toObject();
        if (totals.value(QLatin1String("sales")).toString().toStdString() != table.Totals.Sales ||
            totals.value(QLatin1String("returns")).toString().toStdString() != table.Totals.Returns) {
            Fail("JSON totals that are not the report's", json);
        }
    }
    if (rowsOf[2] > rowsOf[1]) Fail("more years than quarters", std::string(source.substr(0, 200)));
    return 0;
}
