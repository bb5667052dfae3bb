#include "ReportCheck.h"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "ForeignMarkers.h"
#include "MonthNumber.h"
#include "PeriodTotals.h"
#include "ReportLines.h"

namespace kkm {
namespace {

// The month of a date as a key that orders months: year * 65536 + month.
std::uint32_t MonthKey(std::int64_t year, std::int64_t month) noexcept {
    return static_cast<std::uint32_t>(((year & 0xFFFF) << 16) | (month & 0xFFFF));
}

bool IsFourDigits(std::string_view text) noexcept {
    return text.size() == DateYear.Width && DigitsAt(text, 0, DateYear.Width) >= 0;
}

// A sum of the check's own: one that leaves the Amount range (the report
// stops there) stands at the range's end.
void AddTo(Amount& sum, Amount value) noexcept {
    try {
        sum += value;
    } catch (const KkmError&) {
        sum = Amount::FromUnits(value.Units() < 0 ? INT64_MIN : INT64_MAX);
    }
}

Amount Less(Amount a, Amount b) noexcept {
    AddTo(a, Amount::FromUnits(b.Units() == INT64_MIN ? INT64_MAX : -b.Units()));
    return a;
}

}  // namespace

std::string ReportCheck::NoRecordMessage(const Wording& wording) {
    CheckNote note;
    note.Kind = NoteKind::NoRecord;
    return CheckNoteMessage(note, wording);
}

void ReportCheck::BeginFile(std::string name) {
    file_ = std::move(name);
    ++files_;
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
    if (salesSinceDate_ != 0 || returnsSinceDate_ != 0) NoteTotalsWithoutDate(state);
    NoteSumsAtEnd(state);
}

void ReportCheck::NoteTotalsWithoutDate(const ReportState& state) {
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
    // The record these totals make, which no date closes.
    CheckNote sums;
    NoteBeyondDigits(sums, SumOf::Record, recordSales_, recordReturns_, 0, 0, finding.Notes);
    findings_.push_back(std::move(finding));
}

ReportCheck::Place ReportCheck::HereNow() {
    return Place{file_, line_.Line, std::string(lineText_), findings_.size(), places_++};
}

// The notes of a sum of sales and returns of which either is 10^13 or more,
// added to `into`; `note` the pattern.
void ReportCheck::NoteBeyondDigits(CheckNote& note, SumOf of, Amount sales, Amount returns, std::int32_t number,
                                   std::int32_t year, std::vector<CheckNote>& into) const {
    // Nearly every sum is far below: nothing is built for it.
    if (!IsBeyondSpreadsheetDigits(sales) && !IsBeyondSpreadsheetDigits(returns)) return;
    note = CheckNote{};
    note.Kind = NoteKind::BeyondDigits;
    note.Of = of;
    note.Month = number;
    note.Year = year;
    for (const auto& [kind, sum] : {std::pair{LineKind::SalesTotal, sales}, std::pair{LineKind::ReturnsTotal, returns}}) {
        if (!IsBeyondSpreadsheetDigits(sum)) continue;
        note.Markers = {kind};
        note.Sum = sum;
        into.push_back(note);
    }
}

// The last month, which the end of the run closes, and the quarters and
// years (PeriodRows, as the workbook sums them): a sum too large for a
// spreadsheet is named at the line that closed the period's last month.
void ReportCheck::NoteSumsAtEnd(const ReportState& state) {
    // The last month ends at the run's last record line: the totals that
    // no date follows (whose finding End has just put last), or else the
    // last date line.
    if (salesSinceDate_ != 0 || returnsSinceDate_ != 0) {
        const Place where{lastTotalFile_, lastTotalLine_, lastTotalText_, findings_.size() - 1, places_++};
        months_.push_back({MonthSummary{state.CurYear, MonthNumber(state.CurMonth), state.MonthSales, state.MonthReturns}, where});
    } else if (anyDate_) {
        months_.push_back({MonthSummary{state.CurYear, MonthNumber(state.CurMonth), state.MonthSales, state.MonthReturns}, lastDate_});
    } else {
        return;  // no record at all
    }

    // The notes of each place, in the order they are found.
    std::vector<std::pair<Place, std::vector<CheckNote>>> notes;
    const auto add = [&notes](const Place& where, std::vector<CheckNote>&& found) {
        if (found.empty()) return;
        for (auto& [place, list] : notes) {
            if (place.Seq == where.Seq) {
                for (CheckNote& note : found) list.push_back(std::move(note));
                return;
            }
        }
        notes.emplace_back(where, std::move(found));
    };
    CheckNote pattern;
    std::vector<CheckNote> found;
    const MonthSummary& last = months_.back().Row;
    NoteBeyondDigits(pattern, SumOf::Month, last.Sales, last.Returns, last.Month.Number(), last.Year, found);
    add(months_.back().Where, std::move(found));

    std::vector<MonthSummary> rows;
    rows.reserve(months_.size());
    for (const ClosedMonth& month : months_) rows.push_back(month.Row);
    for (const TableGrain grain : {TableGrain::Quarter, TableGrain::Year}) {
        std::vector<PeriodRow> periods;
        try {
            periods = PeriodRows(rows, grain);
        } catch (const KkmError&) {
            continue;  // a sum out of range: the report stops before
        }
        const bool byYear = grain == TableGrain::Year;
        for (const PeriodRow& period : periods) {
            found.clear();
            NoteBeyondDigits(pattern, byYear ? SumOf::Year : SumOf::Quarter, period.Sales, period.Returns,
                             period.Number, period.Year, found);
            if (found.empty()) continue;
            // The period's last month in the report's order.
            const auto month = std::find_if(months_.rbegin(), months_.rend(), [&](const ClosedMonth& m) {
                return m.Row.Year == period.Year && (byYear || m.Row.Month.Quarter() == period.Number);
            });
            add(month->Where, std::move(found));
        }
    }

    // Into the findings in the report's order: the places furthest on
    // first, so that a finding put in moves none still to come; of the
    // places at one index, the later line first, so that the earlier one
    // ends up before it.
    std::sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
        return std::pair{a.first.At, a.first.Seq} > std::pair{b.first.At, b.first.Seq};
    });
    for (auto& [where, list] : notes) {
        const bool existing = where.At < findings_.size() && findings_[where.At].File == where.File &&
                              findings_[where.At].Line == where.Line;
        if (!existing) {
            Finding finding;
            finding.File = where.File;
            finding.Line = where.Line;
            finding.LineText = where.Text;
            findings_.insert(findings_.begin() + static_cast<std::ptrdiff_t>(where.At), std::move(finding));
        }
        for (CheckNote& note : list) findings_[where.At].Notes.push_back(std::move(note));
    }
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
        AddTo(recordSales_, reading.Value);
    } else {
        ++returnsSinceDate_;
        AddTo(recordReturns_, reading.Value);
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
    // The day is read here alone: the report reads only the month and the
    // year.
    if (!IsCalendarDay(year, MonthNumber(month), DigitsAt(DateDayText(dateText), 0, DateDay.Width))) {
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

    // A text longer than a spreadsheet cell holds, which the workbook cuts.
    if (dateText.size() > MostCellCharacters) Note(NoteKind::LongDateText).Shift = dateText.size();
    // Sums a spreadsheet cannot show to the kopeck: the record's, which the
    // date closes, and the month's that the date closes.
    if (IsBeyondSpreadsheetDigits(recordSales_) || IsBeyondSpreadsheetDigits(recordReturns_)) {
        std::vector<CheckNote> beyond;
        CheckNote pattern;
        NoteBeyondDigits(pattern, SumOf::Record, recordSales_, recordReturns_, 0, 0, beyond);
        for (CheckNote& found : beyond) Note(NoteKind::BeyondDigits) = std::move(found);
    }
    recordSales_ = Amount();
    recordReturns_ = Amount();
    if (closesMonth) {
        const MonthSummary closed{before.CurYear, MonthNumber(before.CurMonth), Less(before.MonthSales, before.LastSales),
                               Less(before.MonthReturns, before.LastReturns)};
        std::vector<CheckNote> beyond;
        CheckNote pattern;
        NoteBeyondDigits(pattern, SumOf::Month, closed.Sales, closed.Returns, closed.Month.Number(), closed.Year, beyond);
        for (CheckNote& found : beyond) Note(NoteKind::BeyondDigits) = std::move(found);
        months_.push_back({closed, HereNow()});
    }
    // Every date line is the last one so far; the file's name is copied
    // once a file.
    if (lastDateFile_ != files_) {
        lastDate_.File.assign(file_);
        lastDateFile_ = files_;
    }
    lastDate_.Line = line_.Line;
    // Its text is kept only where a sum the end of the run names could be
    // beyond a spreadsheet's digits: a total is never negative, so no
    // month, quarter or year sums more than the report's totals so far.
    // Nearly every report has it copied at no date line.
    if (IsBeyondSpreadsheetDigits(before.GrandSales) || IsBeyondSpreadsheetDigits(before.GrandReturns)) {
        lastDate_.Text.assign(lineText_);
    } else {
        lastDate_.Text.clear();
    }
    lastDate_.At = findings_.size();
    lastDate_.Seq = places_++;
    anyDate_ = true;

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
