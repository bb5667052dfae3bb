#include "ReportCheck.h"

#include <array>

#include "ForeignMarkers.h"
#include "MonthNumber.h"
#include "ReportLines.h"

namespace kkm {
namespace {

// The month of a date as a key that orders months: year * 65536 + month.
std::uint32_t MonthKey(std::int64_t year, std::int64_t month) noexcept {
    return static_cast<std::uint32_t>(((year & 0xFFFF) << 16) | (month & 0xFFFF));
}

// A day, a month and a year that name a day of the calendar, the day read
// from the date text (the report reads only the month and the year).
bool IsCalendarDate(std::string_view dateText, std::int32_t month, std::int32_t year) {
    const int day = DigitsAt(DateDayText(dateText), 0, 2);
    return day >= 1 && MonthNumber(month).ok() && year >= 1 && day <= MonthNumber(month).Days(year);
}

bool IsFourDigits(std::string_view text) noexcept { return text.size() == 4 && DigitsAt(text, 0, 4) >= 0; }

}  // namespace

std::string ReportCheck::NoRecordMessage(const Wording& wording) {
    CheckNote note;
    note.Kind = NoteKind::NoRecord;
    return WordNote(note, wording);
}

void ReportCheck::BeginFile(std::string name) {
    file_ = std::move(name);
}

void ReportCheck::EndFile(bool heldRecord) {
    if (heldRecord) return;
    Finding finding;
    finding.File = file_;
    finding.Notes.emplace_back().Kind = NoteKind::NoRecord;
    findings_.push_back(std::move(finding));
}

CheckNote& ReportCheck::Note(NoteKind kind) {
    if (line_.Notes.empty()) line_.LineText.assign(lineText_);
    CheckNote& note = line_.Notes.emplace_back();
    note.Kind = kind;
    return note;
}

void ReportCheck::BeginLine(std::size_t line, std::string_view text) {
    line_.Line = line;
    line_.Notes.clear();
    lineText_ = text;
    dateText_ = {};
    // A marker of a file of another encoding joined on without a mark: its
    // bytes read as other characters, and the line is no record.
    if (const ForeignMarker* marker = FindForeignMarker(text)) {
        CheckNote& note = Note(NoteKind::ForeignMarker);
        note.Text.assign(marker->Text);
        note.Encoding = marker->Encoding;
    }
}

void ReportCheck::EndLine() {
    if (line_.Notes.empty()) return;
    Finding& finding = findings_.emplace_back();
    finding.File = file_;
    finding.Line = line_.Line;
    finding.LineText = std::move(line_.LineText);
    finding.Notes = std::move(line_.Notes);
    line_.Notes.clear();
}

void ReportCheck::Stopped(const KkmError& error) {
    // An error of a line not begun (bytes the decoder cannot read stop the
    // run before their line is read): the finding stands at the error's place.
    const bool elsewhere = error.Line() != line_.Line || (!error.File().empty() && error.File() != file_);
    if (error.Line() != 0 && elsewhere) {
        line_.Notes.clear();
        line_.Line = error.Line();
        if (!error.File().empty()) file_ = error.File();
        lineText_ = {};
        dateText_ = {};
    }
    // A year of two digits and a time after it: the report reads the year
    // from the first four characters, "08 2" of "15.05.08 21:00".
    const std::string_view yearText = DateYearText(dateText_);
    if (yearText.size() == 4 && DigitsAt(yearText, 0, 2) >= 0 && IsBlank(yearText[2])) {
        CheckNote& note = Note(NoteKind::TwoDigitYearTime);
        note.Text.assign(yearText.substr(0, 2));
        note.Read.assign(yearText);
    }
    Note(NoteKind::Stop).Message = error.Message();
    EndLine();
}

void ReportCheck::End(const ReportState& state) {
    if (salesSinceDate_ == 0 && returnsSinceDate_ == 0) return;
    Finding finding;
    finding.File = lastTotalFile_;
    finding.Line = lastTotalLine_;
    finding.LineText = lastTotalText_;
    CheckNote& note = finding.Notes.emplace_back();
    note.Kind = dateSeen_ ? NoteKind::TotalsWithoutDate : NoteKind::NoDateLine;
    note.Month = state.CurMonth;
    note.Year = state.CurYear;
    note.Sales = salesSinceDate_;
    note.Returns = returnsSinceDate_;
    findings_.push_back(std::move(finding));
}

void ReportCheck::Markers(const MarkerPlaces& places) {
    // The markers in the order the reading takes them; nearly every line
    // holds one, at its start, which is all there is to say.
    struct Found {
        LineKind kind;
        std::size_t at;
    };
    std::array<Found, 3> found{};
    std::size_t count = 0;
    if (places.Date != MarkerPlaces::npos) found[count++] = {LineKind::Date, places.Date};
    if (places.SalesTotal != MarkerPlaces::npos) found[count++] = {LineKind::SalesTotal, places.SalesTotal};
    if (places.ReturnsTotal != MarkerPlaces::npos) found[count++] = {LineKind::ReturnsTotal, places.ReturnsTotal};
    if (count == 0) return;

    if (found[0].at != 0) {
        CheckNote& note = Note(NoteKind::TextBeforeMarker);
        note.Markers = {found[0].kind};
        note.Shift = found[0].at;
    }
    if (count > 1) {
        CheckNote& note = Note(NoteKind::MarkersOnOneLine);
        for (std::size_t i = 0; i < count; ++i) note.Markers.push_back(found[i].kind);
    }
}

void ReportCheck::Total(LineKind kind, std::string_view text, const TotalReading& reading) {
    if (kind == LineKind::SalesTotal) {
        ++salesSinceDate_;
    } else {
        ++returnsSinceDate_;
    }
    lastTotalFile_ = file_;
    lastTotalLine_ = line_.Line;
    lastTotalText_.assign(lineText_);

    // Blanks between digits group them as a person writes them: dropping
    // them changes nothing a person meant, so they go unsaid.
    if (!reading.NoDigit && !reading.Minus && reading.Dropped.empty() && !reading.LaterMarks &&
        !reading.DecimalsCut && !reading.ThreeDecimals) {
        return;
    }
    CheckNote& note = Note(NoteKind::TotalRead);
    note.Markers = {kind};
    note.Text.assign(text);
    note.Reading = reading;
}

void ReportCheck::Date(std::string_view dateText, std::int32_t month, std::int32_t year, const ReportState& before,
                       bool closesMonth) {
    if (!IsCalendarDate(dateText, month, year)) {
        CheckNote& note = Note(NoteKind::NoCalendarDate);
        note.Text.assign(dateText);
        note.Month = month;
        note.Year = year;
    }
    if (const std::string_view yearText = DateYearText(dateText); !IsFourDigits(yearText)) {
        CheckNote& note = Note(NoteKind::ShortYear);
        note.Text.assign(yearText);
        note.Year = year;
    }

    // A record is its sales total, its returns total and then its date: the
    // date goes above the last two lines of the report, which are then that
    // record's running lines.
    if (salesSinceDate_ != 1 || returnsSinceDate_ != 1) {
        CheckNote& note = Note(NoteKind::OutOfOrder);
        note.Sales = salesSinceDate_;
        note.Returns = returnsSinceDate_;
        note.DateSeen = dateSeen_;
    }
    salesSinceDate_ = 0;
    returnsSinceDate_ = 0;
    dateSeen_ = true;

    // The months: each is summed from its first record to the next date of
    // another month, so a month met again is summed apart a second time.
    if (closesMonth && before.CurMonth != 0 && month != 0) {
        const std::uint32_t readKey = MonthKey(year, month);
        const std::uint32_t beforeKey = MonthKey(before.CurYear, before.CurMonth);
        const bool again = closedMonths_.contains(readKey);
        if (again || readKey < beforeKey) {
            CheckNote& note = Note(again ? NoteKind::MonthAgain : NoteKind::MonthsGoBack);
            note.Month = month;
            note.Year = year;
            note.BeforeMonth = before.CurMonth;
            note.BeforeYear = before.CurYear;
        }
        closedMonths_.insert(beforeKey);
    }
}

}  // namespace kkm
