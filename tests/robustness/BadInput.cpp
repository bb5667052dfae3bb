#include "BadInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>

#include "Cp1251.h"
#include "Cp1251Codec.h"
#include "SystemText.h"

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

}  // namespace kkm::robustness
