#include "BadInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>

#include "Cp1251.h"
#include "Cp1251Codec.h"
#include "Error.h"
#include "SystemText.h"
#include "Utf16Text.h"

namespace kkm::robustness {
namespace {

constexpr Cp1251Literal IsADirectory{"Cannot open file \"%1\". Is a directory"};
constexpr Cp1251Literal PermissionDenied{"Cannot open file \"%1\". Permission denied"};
constexpr Cp1251Literal JanuarySales{"Месяц 01 год 2008 продажи:  1.50"};
constexpr Cp1251Literal JanuaryReturns{"Месяц 01 год 2008 возврат продаж: 0.25"};
constexpr Cp1251Literal FebruarySales{"Месяц 02 год 2008 продажи:  1.50"};
constexpr Cp1251Literal FebruaryReturns{"Месяц 02 год 2008 возврат продаж: 0.25"};
constexpr Cp1251Literal LastSales{"Месяц 02 Год 2008 продаж: 1.50"};
constexpr Cp1251Literal LastReturns{"Месяц 02 Год 2008 возврат продаж: 0.25"};
constexpr Cp1251Literal ReturnsRunning{"     / возвратов: "};
constexpr Cp1251Literal Month{"Месяц "};

constexpr qsizetype FiftyMegabytes = 50 * 1024 * 1024;
constexpr int HundredThousand = 100000;

// One record of the source: sales and returns totals, then the date.
std::string Record(std::string_view sales, std::string_view returns, std::string_view date) {
    return Sales.Str() + std::string(sales) + "\r\n" + Returns.Str() + std::string(returns) +
           "\r\n" + Date.Str() + std::string(date) + "\r\n";
}

// The source of many months: every record opens a new month, January and
// February 2008 taking turns.
QByteArray ManyMonths() {
    const std::string january = Record("1.50", "0.25", "15.01.2008");
    const std::string february = Record("1.50", "0.25", "15.02.2008");
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>((january.size() + 1) * HundredThousand));
    for (int i = 0; i < HundredThousand; ++i) bytes.append(Bytes(i % 2 == 0 ? january : february));
    return bytes;
}

void CheckManyMonths(const std::vector<std::string>& report) {
    // Three lines a record, and a block of four between any two records.
    const std::size_t records = HundredThousand;
    if (report.size() != records * 3 + (records - 1) * 4 + 4) {
        throw std::runtime_error("report of " + std::to_string(report.size()) + " lines");
    }
    std::size_t summaries = 0;
    for (const std::string& line : report) {
        if (line.starts_with(Month.View())) {
            ++summaries;
            if (line != JanuarySales.View() && line != JanuaryReturns.View() &&
                line != FebruarySales.View() && line != FebruaryReturns.View() &&
                line != LastSales.View() && line != LastReturns.View()) {
                throw std::runtime_error("unexpected summary line");
            }
        }
    }
    if (summaries != records * 2) throw std::runtime_error(std::to_string(summaries) + " summaries");
    const std::vector<std::string> tail(report.end() - 4, report.end());
    if (tail != std::vector<std::string>{std::string(34, '='), LastSales.Str(), LastReturns.Str(), " "}) {
        throw std::runtime_error("closing lines differ");
    }
}

// The outcomes of a case.
Expected LoadFails(std::string message) {
    Expected e;
    e.LoadError = std::move(message);
    return e;
}

Expected Reports(std::size_t lines, std::vector<std::string> report) {
    Expected e;
    e.LineCount = lines;
    e.Report = std::move(report);
    return e;
}

Expected ReportChecked(std::size_t lines, std::function<void(const std::vector<std::string>&)> check) {
    Expected e;
    e.LineCount = lines;
    e.CheckReport = std::move(check);
    return e;
}

Expected RunFails(std::size_t lines, std::string message, std::size_t line) {
    Expected e;
    e.LineCount = lines;
    e.RunError = std::move(message);
    e.RunErrorLine = line;
    return e;
}

Expected ReadsAs(std::vector<std::string> lines, std::vector<std::string> report) {
    Expected e = Reports(lines.size(), std::move(report));
    e.Lines = std::move(lines);
    return e;
}

Expected ReadsAs(std::vector<std::string> lines, std::vector<std::string> report, std::string sales,
                 std::string returns) {
    Expected e = ReadsAs(std::move(lines), std::move(report));
    e.Totals = {std::move(sales), std::move(returns)};
    return e;
}

Expected TextFails(std::string message, std::size_t line) {
    Expected e = LoadFails(std::move(message));
    e.LoadErrorLine = line;
    return e;
}

// The lines as a register writes them, each ended by CR LF.
std::string WithLineEnds(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// A record of the two-month sources below: its date, its totals with two
// decimals (so that the summary of a month of one record repeats them), and
// the running totals the report writes after them, as short as they go.
struct MonthRecord {
    std::string Day;
    std::string SalesTotal;
    std::string ReturnsTotal;
    std::string SalesSoFar;
    std::string ReturnsSoFar;
};

constexpr Cp1251Literal JanuarySalesSum{"Месяц 01 год 2008 продажи:  "};
constexpr Cp1251Literal JanuaryReturnsSum{"Месяц 01 год 2008 возврат продаж: "};
constexpr Cp1251Literal FebruaryClosingSales{"Месяц 02 Год 2008 продаж: "};
constexpr Cp1251Literal FebruaryClosingReturns{"Месяц 02 Год 2008 возврат продаж: "};

// The lines of a January and a February record, as a register writes them.
std::vector<std::string> TwoMonthsSource(const MonthRecord& january, const MonthRecord& february) {
    std::vector<std::string> lines;
    for (const MonthRecord* record : {&january, &february}) {
        lines.push_back(Sales.Str() + record->SalesTotal);
        lines.push_back(Returns.Str() + record->ReturnsTotal);
        lines.push_back(Date.Str() + record->Day);
    }
    return lines;
}

// Their full report: each record's date and totals with the running totals,
// January's summary under a dashed line, and February's closing summary.
std::vector<std::string> TwoMonthsReport(const MonthRecord& january, const MonthRecord& february) {
    std::vector<std::string> report;
    const auto add = [&report](const MonthRecord& record) {
        report.push_back(record.Day);
        report.push_back(record.SalesTotal + SalesRunning.Str() + record.SalesSoFar);
        report.push_back(record.ReturnsTotal + ReturnsRunning.Str() + record.ReturnsSoFar);
    };
    add(january);
    report.insert(report.end(), {std::string(34, '-'), JanuarySalesSum.Str() + january.SalesTotal,
                                 JanuaryReturnsSum.Str() + january.ReturnsTotal, " "});
    add(february);
    report.insert(report.end(), {std::string(34, '='), FebruaryClosingSales.Str() + february.SalesTotal,
                                 FebruaryClosingReturns.Str() + february.ReturnsTotal, " "});
    return report;
}

// What kkm-report adds to the decoder's error for a source taken for UTF-8.
constexpr std::string_view ReadItAsCp1251 = " (--input-encoding cp1251 reads it as Windows-1251)";

// Sources in the encodings an editor saves a register's report in, and
// Windows-1251 ones that only look like another encoding at their start.
// Whatever the encoding, the window, the core and kkm-report read the same
// Windows-1251 lines and give the same report, or stop at the same line.
void AddEncodings(std::vector<BadInput>& table) {
    // Registers print the cashier or the shop first; in Windows-1251 the
    // first letters of these lines happen to be valid UTF-8 ("Пё" is "ϸ").
    // Each is read as the register wrote it.
    const char* const headers[] = {"Пётр Иванов, кассир", "Фёдоров А. А.", "Мёд и чай",
                                   "Магазин «Ёлочка», касса №2 — смена 7", "Сёмга—рыба"};
    const MonthRecord january{"30.01.2008", "1500.50", "20.25", "1500.5", "20.25"};
    const MonthRecord february{"15.02.2008", "99.50", "0.75", "1600", "21"};
    const std::vector<std::string> report = TwoMonthsReport(january, february);
    std::vector<std::string> original;
    for (std::size_t i = 0; i < std::size(headers); ++i) {
        std::vector<std::string> lines = TwoMonthsSource(january, february);
        lines.insert(lines.begin(), ToCp1251(QString::fromUtf8(headers[i])));
        if (i == 0) original = lines;
        const QByteArray bytes = Bytes(WithLineEnds(lines));
        table.push_back({"Cp1251HeaderLikeUtf8_" + std::to_string(i + 1),
                         [bytes](const QString& path) { WriteBytes(path, bytes); },
                         ReadsAs(lines, report, "1600.00", "21.00")});
    }

    // The first of them saved again by an editor.
    const QString text = FromCp1251(WithLineEnds(original));
    const std::pair<const char*, QByteArray> copies[] = {
        {"Utf8", text.toUtf8()},
        {"Utf8WithMark", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"Utf16LE", test::Utf16WithMark(text, true)},
        {"Utf16BE", test::Utf16WithMark(text, false)},
    };
    for (const auto& [name, bytes] : copies) {
        table.push_back({name, [bytes](const QString& path) { WriteBytes(path, bytes); },
                         ReadsAs(original, report, "1600.00", "21.00")});
    }

    // A line of stray bytes that begins with "яю" or "юя", the bytes of a
    // UTF-16 byte-order mark, inside a register's report or at its start: no
    // UTF-16 text follows, so the report reads on as Windows-1251 and every
    // record counts.
    {
        const MonthRecord january{"30.01.2008", "100.00", "1.00", "100", "1"};
        const MonthRecord february{"10.02.2008", "200.00", "2.00", "300", "3"};
        const std::vector<std::string> records = TwoMonthsSource(january, february);
        const std::vector<std::string> strayReport = TwoMonthsReport(january, february);
        std::vector<std::string> inside = records;
        inside.insert(inside.begin() + 3, ToCp1251(QStringLiteral("яю\x01\x02 ъъ ЖЖ #7")));
        std::vector<std::string> first = records;
        first.insert(first.begin(), ToCp1251(QStringLiteral("юяяя")));
        const std::pair<const char*, std::vector<std::string>> strays[] = {{"StrayUtf16MarkInside", inside},
                                                                            {"StrayUtf16MarkFirst", first}};
        for (const auto& [name, lines] : strays) {
            const QByteArray bytes = Bytes(WithLineEnds(lines));
            table.push_back({name, [bytes](const QString& path) { WriteBytes(path, bytes); },
                             ReadsAs(lines, strayReport, "300.00", "3.00")});
        }
    }

    // UTF-8 at the start and a Windows-1251 letter before the first 64 KiB
    // end: the source is Windows-1251 throughout, its first line included.
    // kkm-report stops at that line, whose "Дата:" is written in UTF-8.
    {
        const std::string utf8Date = QStringLiteral("Дата: 01.02.2008").toStdString();
        const std::vector<std::string> lines = {utf8Date, "line 2", "line \xC0 3"};
        Expected outcome = ReadsAs(lines, EmptyReport());
        outcome.CommandLineRunError = ToCp1251(QStringLiteral(
            "\"Дата:\" written in UTF-8 in a source read as Windows-1251, which does not count it (a file saved as "
            "UTF-8 without a byte-order mark, joined on?): name the files apart, each is then read in its own "
            "encoding, or give --input-encoding cp1251 to read on without such lines"));
        outcome.CommandLineRunErrorLine = 0;
        const QByteArray bytes = Bytes(WithLineEnds(lines));
        table.push_back({"Utf8StartThenCp1251Letter", [bytes](const QString& path) { WriteBytes(path, bytes); },
                         std::move(outcome)});
    }

    // Bytes that are not text of the encoding the source was taken for stop
    // the load at their line, the source unchanged: UTF-8 for more than the
    // 64 KiB that decide, then a Windows-1251 line; bytes of no character
    // after a UTF-8 mark; a UTF-16 source cut inside a character, which is
    // no UTF-8 and gets no advice.
    {
        std::string turns;
        std::size_t lines = 0;
        while (turns.size() <= 64 * 1024) {
            turns += QStringLiteral("Итог продаж: 1.00\nИтог возвратов продаж: 0.00\nДата: 30.01.2008\n").toStdString();
            lines += 3;
        }
        turns += ToCp1251(QStringLiteral("Итог продаж: 2.00\n"));
        const std::string why = "Bytes that are not UTF-8 text in a source read as UTF-8, as its first 64 KiB are";
        Expected outcome = TextFails(why, lines);
        outcome.CommandLineLoadError = why + std::string(ReadItAsCp1251);
        table.push_back({"Utf8Past64KiBThenCp1251", [turns](const QString& path) { WriteBytes(path, Bytes(turns)); },
                         std::move(outcome)});
    }
    {
        const QByteArray bytes = "\xEF\xBB\xBF" + QStringLiteral("Итог продаж: 1\r\n").toUtf8() + "\xC0\xC1\r\n";
        const std::string why = "Bytes that are not UTF-8 text in a source read as UTF-8 after a UTF-8 byte-order mark";
        Expected outcome = TextFails(why, 1);
        outcome.CommandLineLoadError = why + std::string(ReadItAsCp1251);
        table.push_back({"Utf8MarkThenNoCharacter", [bytes](const QString& path) { WriteBytes(path, bytes); },
                         std::move(outcome)});
    }
    {
        const QByteArray bytes = test::Utf16WithMark(QStringLiteral("Итог продаж: 1\r\n"), true) + "7";
        table.push_back({"Utf16CutInACharacter", [bytes](const QString& path) { WriteBytes(path, bytes); },
                         TextFails("Bytes that are not UTF-16 text in a source read as UTF-16", 1)});
    }
}

std::vector<BadInput> MakeTable() {
    std::vector<BadInput> table;

    table.push_back({"MissingFile", [](const QString&) {},
                     LoadFails("Cannot open file \"%1\". " + ToCp1251(test::MissingFileReason()))});

    table.push_back({"Directory", [](const QString& path) { QDir().mkpath(path); },
                     LoadFails(IsADirectory.Str())});

    table.push_back({"Unreadable",
                     [](const QString& path) { WriteBytes(path, Bytes(Record("1", "0", "01.01.2008"))); },
                     LoadFails(PermissionDenied.Str()),
                     /*NeedsUnreadable=*/true});

    {
        Expected outcome = Reports(0, EmptyReport());
        outcome.NoRecord = true;
        table.push_back({"EmptyFile", [](const QString& path) { WriteBytes(path, {}); }, outcome});
    }

    // NUL and other control bytes are characters like any other; trailing
    // ones are trimmed from a total.
    {
        const std::string bytes = std::string("\0\0\x01\x02\xFF\0\r\n", 8) + Sales.Str() +
                                  std::string("5\0\r\n\0", 5);
        table.push_back({"NulBytes", [bytes](const QString& path) { WriteBytes(path, Bytes(bytes)); },
                         Reports(3, {"5" + SalesRunning.Str() + "5", std::string(34, '='),
                                     Cp1251Literal{"Месяц 00 Год 0 продаж: 5.00"}.Str(),
                                     ClosingReturns.Str(), " "})});
    }

    // One line of 50 MB without a line break: a total followed by blanks.
    // Far beyond what a text area of the window takes.
    {
        Expected outcome = Reports(1, {"12.50" + SalesRunning.Str() + "12.5", std::string(34, '='),
                                       Cp1251Literal{"Месяц 00 Год 0 продаж: 12.50"}.Str(),
                                       ClosingReturns.Str(), " "});
        outcome.WindowLoadError = "Failed to Load Stream";
        table.push_back({"FiftyMegabyteLine",
                         [](const QString& path) {
                             QByteArray bytes = Bytes(Sales.Str() + "12.50");
                             bytes.append(FiftyMegabytes - bytes.size(), ' ');
                             WriteBytes(path, bytes);
                         },
                         std::move(outcome)});
    }

    // 0x98 is the one byte that Windows-1251 leaves undefined. It stays a
    // character of its line; here it stands where nothing reads it.
    table.push_back({"UndefinedByte0x98",
                     [](const QString& path) {
                         WriteBytes(path, Bytes(Record("7\x98", "1", "\x98\x98.01.2008")));
                     },
                     Reports(3, {"\x98\x98.01.2008", "7\x98" + SalesRunning.Str() + "7",
                                 "1" + ReturnsRunning.Str() + "1", std::string(34, '='),
                                 Cp1251Literal{"Месяц 01 Год 2008 продаж: 7.00"}.Str(),
                                 Cp1251Literal{"Месяц 01 Год 2008 возврат продаж: 1.00"}.Str(), " "})});

    // A total beyond the Amount range, and two totals whose sum is.
    table.push_back({"TotalBeyondRange",
                     [](const QString& path) {
                         WriteBytes(path, Bytes(Record("922337203685478", "0", "01.01.2008")));
                     },
                     RunFails(3, "'922337203685478.000' is not a valid floating point value", 0)});
    table.push_back({"SumBeyondRange",
                     [](const QString& path) {
                         WriteBytes(path, Bytes(Sales.Str() + "922337203685477\r\n" + Sales.Str() +
                                                "922337203685477\r\n"));
                     },
                     RunFails(2, "Invalid floating point operation", 1)});

    table.push_back({"MonthNotANumber",
                     [](const QString& path) { WriteBytes(path, Bytes(Record("1", "0", "01.ab.2008"))); },
                     RunFails(3, "'ab' is not a valid integer value", 2)});
    table.push_back({"YearNotANumber",
                     [](const QString& path) {
                         WriteBytes(path, Bytes(Record("1", "0", "01.01.2008") +
                                                Record("1", "0", "01.02.20x8")));
                     },
                     RunFails(6, "'20x8' is not a valid integer value", 5)});

    table.push_back({"HundredThousandMonths", [](const QString& path) { WriteBytes(path, ManyMonths()); },
                     ReportChecked(3 * HundredThousand, CheckManyMonths)});

    AddEncodings(table);
    return table;
}

}  // namespace

bool PermissionsAreIgnored(const QString& unreadableFile) {
    const int fd = ::open(QFile::encodeName(unreadableFile).constData(), O_RDONLY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

const std::vector<BadInput>& BadInputs() {
    static const std::vector<BadInput> table = MakeTable();
    return table;
}

std::string WithPath(const std::string& message, const QString& path) {
    std::string text = message;
    const std::size_t at = text.find("%1");
    if (at != std::string::npos) text.replace(at, 2, path.toStdString());
    return text;
}

std::string LoadErrorPlace(const Expected& expected, const QString& path) {
    return expected.LoadErrorLine ? PlaceText(path.toStdString(), *expected.LoadErrorLine + 1) : std::string();
}

}  // namespace kkm::robustness
