#include "ReportCheck.h"

#include <cstdlib>

#include "ForeignMarkers.h"
#include "Periods.h"
#include "ReportLines.h"

namespace kkm {
namespace {

bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// A character that shows nothing where it stands, named by its code: the
// control characters, the soft hyphen and the one byte Windows-1251 leaves
// without a character.
bool IsInvisible(char c) noexcept {
    const auto code = static_cast<unsigned char>(c);
    return code < 32 || code == 0x7F || code == 0xAD || code == 0x98 || IsBlank(c);
}

// A character's code as it is written in the findings: "0x01".
std::string HexCode(char c) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    const auto code = static_cast<unsigned char>(c);
    return {'0', 'x', Digits[code >> 4], Digits[code & 15]};
}

std::string CodeName(char c) {
    const auto code = static_cast<unsigned char>(c);
    std::string name = code == 0xAD ? "the soft hyphen " : code == 0x98 ? "the byte " : "the control character ";
    if (code == 0xA0) name = "the no-break space ";
    if (code == '\t') name = "the tab ";
    if (code == ' ') name = "the space ";
    return name + HexCode(c);
}

// A text between quotes as a person can read it: a character that shows
// nothing (but a blank) stands as its code, "<0x01>".
std::string Quoted(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted.push_back('"');
    for (const char c : text) {
        if (IsInvisible(c) && c != ' ' && c != '\xA0') {
            quoted.append("<").append(HexCode(c)).append(">");
        } else {
            quoted.push_back(c);
        }
    }
    quoted.push_back('"');
    return quoted;
}

// What a dropped character is called in a finding: the visible ones
// together between quotes, each invisible one by its code.
std::string DroppedNames(std::string_view dropped) {
    std::string visible;
    std::vector<std::string> names;
    for (const char c : dropped) {
        if (IsInvisible(c)) {
            names.push_back(CodeName(c));
        } else {
            visible.push_back(c);
        }
    }
    if (!visible.empty()) names.insert(names.begin(), Quoted(visible));
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i != 0) text.append(i + 1 == names.size() ? " and " : ", ");
        text.append(names[i]);
    }
    return text;
}

// An amount as a person writes it: a point and at least two decimals, more
// where the amount has them ("50.00", "100.123").
std::string AmountFigure(Amount value) {
    const std::int64_t units = value.Units();
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const auto perOne = static_cast<std::uint64_t>(Amount::UnitsPerOne);
    std::string decimals = std::to_string(magnitude % perOne + perOne).substr(1);  // four digits
    while (decimals.size() > 2 && decimals.back() == '0') decimals.pop_back();
    std::string figure = units < 0 ? "-" : "";
    figure.append(std::to_string(magnitude / perOne)).append(".").append(decimals);
    return figure;
}

// "MM.YYYY" of a month as the report names it: the month filled to two
// digits, the year as it is.
std::string MonthFigure(std::int64_t month, std::int64_t year) {
    std::string figure = month >= 0 && month < 10 ? "0" : "";
    figure.append(std::to_string(month)).append(".").append(std::to_string(year));
    return figure;
}

std::string Count(int n, std::string_view what) {
    std::string text = n == 0 ? "no" : std::to_string(n);
    text.append(" ").append(what);
    if (n != 1) text.append("s");
    return text;
}

std::string_view MarkerText(LineKind kind) noexcept {
    switch (kind) {
        case LineKind::Date:
            return MarkDate.View();
        case LineKind::SalesTotal:
            return MarkSalesTotal.View();
        case LineKind::ReturnsTotal:
            return MarkReturnsTotal.View();
    }
    return {};
}

std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i != 0) joined.append(separator);
        joined.append(parts[i]);
    }
    return joined;
}

}  // namespace

std::string ReportCheck::NoRecordMessage() {
    return "no sales total, returns total or date line: nothing of the file is summed "
           "(is it a report, in an encoding that can be read?)";
}

void ReportCheck::BeginLine(std::string_view line) {
    notes_.clear();
    // A marker of a file of another encoding joined on without a mark: its
    // bytes read as other characters, and the line is no record.
    if (const ForeignMarker* marker = FindForeignMarker(line)) {
        notes_.push_back(Quoted(marker->Text) + " written in " + std::string(marker->Encoding) +
                         ", which is not read as the marker: the line holds text of another encoding");
    }
}

std::string ReportCheck::EndLine() {
    std::string finding = Join(notes_, "; ");
    notes_.clear();
    return finding;
}

void ReportCheck::Markers(const MarkerPlaces& places) {
    fileHasRecord_ = true;
    // The markers in the order the reading takes them.
    struct Found {
        LineKind kind;
        std::size_t at;
    };
    std::vector<Found> found;
    if (places.Date != MarkerPlaces::npos) found.push_back({LineKind::Date, places.Date});
    if (places.SalesTotal != MarkerPlaces::npos) found.push_back({LineKind::SalesTotal, places.SalesTotal});
    if (places.ReturnsTotal != MarkerPlaces::npos) found.push_back({LineKind::ReturnsTotal, places.ReturnsTotal});
    if (found.empty()) return;

    if (found.front().at != 0) {
        notes_.push_back("text before " + Quoted(MarkerText(found.front().kind)) + ": the reading is shifted by " +
                         Count(static_cast<int>(found.front().at), "character"));
    }
    if (found.size() > 1) {
        std::vector<std::string> names;
        for (const Found& f : found) names.push_back(Quoted(MarkerText(f.kind)));
        notes_.push_back(Join(names, " and ") + " on one line: each is read from what the one before left");
    }
}

void ReportCheck::Total(LineKind kind, std::string_view text, const TotalReading& reading) {
    if (kind == LineKind::SalesTotal) {
        ++salesSinceDate_;
    } else {
        ++returnsSinceDate_;
    }

    // Blanks between digits group them as a person writes them: dropping
    // them changes nothing a person meant, so they go unsaid.
    std::vector<std::string> why;
    if (reading.NoDigit) why.emplace_back("it holds no digit");
    if (reading.Minus) why.emplace_back("the minus sign is dropped");
    if (!reading.Dropped.empty()) {
        why.push_back(DroppedNames(reading.Dropped) + (reading.Dropped.size() == 1 ? " is" : " are") + " dropped");
    }
    if (reading.LaterMarks) why.emplace_back("only the first decimal mark counts, later ones are dropped");
    if (reading.DecimalsCut) why.emplace_back("the decimals beyond the third are cut");
    // Three decimals exactly: money has two, so a point or comma that
    // groups thousands ("12.345" for 12345) is the likely writer's meaning.
    if (reading.ThreeDecimals) {
        why.emplace_back("money has two decimals, not three (a thousands separator typed as a decimal mark?)");
    }
    if (why.empty()) return;

    const std::string_view name = kind == LineKind::SalesTotal ? "sales total " : "returns total ";
    notes_.push_back(std::string(name) + Quoted(text) + " is read as " + AmountFigure(reading.Value) + ": " +
                     Join(why, ", "));
}

void ReportCheck::Date(std::string_view dateText, std::int32_t month, std::int32_t year, const ReportState& before,
                       bool closesMonth) {
    const std::string read = MonthFigure(month, year);

    // The calendar: the report reads the month and the year; the day only
    // a person reads.
    const std::string_view dayText = DateDayText(dateText);
    const bool dayIsNumber = dayText.size() == 2 && IsDigit(dayText[0]) && IsDigit(dayText[1]);
    const int day = dayIsNumber ? (dayText[0] - '0') * 10 + (dayText[1] - '0') : 0;
    const bool calendarDate =
        dayIsNumber && month >= 1 && month <= 12 && year >= 1 && day >= 1 && day <= DaysInMonth(year, month);
    if (!calendarDate) {
        std::string note = "date " + Quoted(dateText) + " is no calendar date: taken as month " + read;
        if (month == 0) {
            note += ", which leaves the month open: its totals go into the month of the next date";
        } else if (month < 1 || month > 12) {
            note += ", a month without a name";
        }
        notes_.push_back(note);
    }
    const std::string_view yearText = DateYearText(dateText);
    const bool fourDigits = yearText.size() == 4 && IsDigit(yearText[0]) && IsDigit(yearText[1]) &&
                            IsDigit(yearText[2]) && IsDigit(yearText[3]);
    if (!fourDigits) {
        notes_.push_back("the year " + Quoted(yearText) + " has fewer than four digits: read as the year " +
                         std::to_string(year));
    }

    // A record is its sales total, its returns total and then its date: the
    // date goes above the last two lines of the report, which are then that
    // record's running lines.
    if (salesSinceDate_ != 1 || returnsSinceDate_ != 1) {
        notes_.push_back("record out of order: " + Count(salesSinceDate_, "sales total") + " and " +
                         Count(returnsSinceDate_, "returns total") + " since the " +
                         (dateSeen_ ? "date before" : "start") +
                         ", not one of each: the date is put above the last two running lines of the report");
    }
    salesSinceDate_ = 0;
    returnsSinceDate_ = 0;
    dateSeen_ = true;

    // The months: each is summed from its first record to the next date of
    // another month, so a month met again is summed apart a second time.
    if (closesMonth && before.CurMonth != 0 && month != 0) {
        const std::string previous = MonthFigure(before.CurMonth, before.CurYear);
        const auto key = [](std::int64_t y, std::int64_t m) {
            return static_cast<std::uint32_t>(((y & 0xFFFF) << 16) | (m & 0xFFFF));
        };
        const std::uint32_t readKey = key(year, month);
        if (closedMonths_.contains(readKey)) {
            notes_.push_back("month " + read + " again after " + previous + ": it is summed apart from its " +
                             "earlier records, with a summary of its own");
        } else if (readKey < key(before.CurYear, before.CurMonth)) {
            notes_.push_back("month " + read + " after " + previous + ": the months go back");
        }
        closedMonths_.insert(key(before.CurYear, before.CurMonth));
    }
}

}  // namespace kkm
