// The table of bad inputs: files a user may hand the program by mistake or
// that a cash register may write when something went wrong, and a report in
// each encoding an editor may save it in. The loader, the window and
// kkm-report are each run over the whole table.
#pragma once

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <functional>
#include <stdexcept>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Cp1251.h"

namespace kkm::robustness {

inline constexpr Cp1251Literal Sales{"Итог продаж: "};
inline constexpr Cp1251Literal Returns{"Итог возвратов продаж: "};
inline constexpr Cp1251Literal Date{"Дата: "};
inline constexpr Cp1251Literal SalesRunning{"      / продаж: "};
inline constexpr Cp1251Literal ClosingSales{"Месяц 00 Год 0 продаж: 0.00"};
inline constexpr Cp1251Literal ClosingReturns{"Месяц 00 Год 0 возврат продаж: 0.00"};

// The four closing lines of a run that read no total and no date.
inline std::vector<std::string> EmptyReport() {
    return {std::string(34, '='), ClosingSales.Str(), ClosingReturns.Str(), " "};
}

// How a bad input is expected to end.
struct Expected {
    // The error of the loader (Windows-1251; "%1" stands for the full path),
    // or nothing when the file loads.
    std::optional<std::string> LoadError;
    // The 0-based line of a load error that belongs to a line of the text
    // (bytes its encoding cannot read), which then goes before the message
    // with the file; nothing for an error of the file as a whole.
    std::optional<std::size_t> LoadErrorLine;
    // The window's error where it differs: a text area refuses a file with a
    // line beyond its capacity, which the loader and kkm-report take.
    std::optional<std::string> WindowLoadError;
    // kkm-report's load error where it differs: to the decoder's error for a
    // source taken for UTF-8 it adds how to read the source otherwise.
    std::optional<std::string> CommandLineLoadError;
    // For a file that loads: the number of its lines, and the lines
    // themselves where the case is about how they are read.
    std::size_t LineCount = 0;
    std::optional<std::vector<std::string>> Lines;
    // The error of the report run and the 0-based source line that raised
    // it, or nothing when the run completes.
    std::optional<std::string> RunError;
    std::size_t RunErrorLine = 0;
    // kkm-report's run error where the window and the core complete: it
    // stops a source read as Windows-1251 at a line holding a marker written
    // in UTF-8 (a UTF-8 file joined on without a mark?), which they read
    // on as text of no marker. Its 0-based line beside it.
    std::optional<std::string> CommandLineRunError;
    std::size_t CommandLineRunErrorLine = 0;
    // For a completed run where the case is about the sums: the grand totals
    // of sales and returns, as the window's two fields show them.
    std::optional<std::pair<std::string, std::string>> Totals;
    // For a completed run: the full report, or a check of it when it is too
    // big to spell out.
    std::vector<std::string> Report;
    std::function<void(const std::vector<std::string>&)> CheckReport;
    // kkm-report refuses a source without any record line, which the window
    // reads as an empty report.
    bool NoRecord = false;
};

struct BadInput {
    BadInput(std::string name, std::function<void(const QString&)> make, Expected outcome,
             bool needsUnreadable = false)
        : Name(std::move(name)), Make(std::move(make)), Outcome(std::move(outcome)),
          NeedsUnreadable(needsUnreadable) {}

    std::string Name;
    // Makes the file (or leaves the path empty, or makes a directory there).
    std::function<void(const QString& path)> Make;
    Expected Outcome;
    // When set, the case needs a file that its owner cannot read, which holds
    // only when permissions are enforced for the user running the tests.
    bool NeedsUnreadable = false;
};

inline void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}

inline QByteArray Bytes(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// SHA-256 of the file's bytes, or nothing when there is no file.
inline std::optional<QByteArray> HashOf(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

// Test names and failure messages show the case's name, not its bytes.
inline void PrintTo(const BadInput& input, std::ostream* out) { *out << input.Name; }

// True when a file made unreadable still opens: the tests run as root or
// with the capability to override file permissions.
bool PermissionsAreIgnored(const QString& unreadableFile);

// The whole table. Big cases write tens of megabytes; each is made on
// demand in the test's own folder.
const std::vector<BadInput>& BadInputs();

// "%1" in a Windows-1251 message replaced by the path.
std::string WithPath(const std::string& message, const QString& path);

// What goes before a load error's message: the file named as `path` and
// the line for an error of the text, nothing for the file as a whole.
std::string LoadErrorPlace(const Expected& expected, const QString& path);

}  // namespace kkm::robustness
