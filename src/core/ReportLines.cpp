#include "ReportLines.h"

#include "NumberText.h"
#include "fmKKM.h"

namespace kkm {

namespace {

inline constexpr Cp1251Literal InRunYearWord{" год "};
inline constexpr Cp1251Literal ClosingYearWord{" Год "};
inline constexpr Cp1251Literal InRunSalesTail{" продажи:  "};  // two blanks at the end
inline constexpr Cp1251Literal ClosingSalesTail{" продаж: "};
inline constexpr Cp1251Literal ReturnsTail{" возврат продаж: "};

// The head a month name replaces ends with the year word but for its last
// blank, in both places.
static_assert(SummaryHeadLength == SummaryHead.Size() + SummaryMonthCount + InRunYearWord.Size() - 1);
static_assert(InRunYearWord.Size() == ClosingYearWord.Size());

// Characters [first, first + count) of a text, counted from 0, or fewer
// (or none) where the text is shorter.
std::string_view Chars(std::string_view text, std::size_t first, std::size_t count) noexcept {
    return first < text.size() ? text.substr(first, count) : std::string_view();
}

}  // namespace

std::string SummaryLine(SummaryPlace place, SummaryOf what, std::uint16_t month, std::uint16_t year,
                        std::string_view sumText) {
    const bool inRun = place == SummaryPlace::InRun;
    const std::string_view yearWord = inRun ? InRunYearWord.View() : ClosingYearWord.View();
    const std::string_view tail =
        what == SummaryOf::Returns ? ReturnsTail.View() : (inRun ? InRunSalesTail.View() : ClosingSalesTail.View());
    const std::string monthText = PadLeftStr(IntegerToText(month), '0', static_cast<std::uint8_t>(SummaryMonthCount));
    const std::string yearText = IntegerToText(year);
    std::string line;
    line.reserve(SummaryHead.Size() + monthText.size() + yearWord.size() + yearText.size() + tail.size() +
                 sumText.size());
    line.append(SummaryHead.View())
        .append(monthText)
        .append(yearWord)
        .append(yearText)
        .append(tail)
        .append(sumText);
    return line;
}

std::string_view DateDayText(std::string_view date) noexcept { return Chars(date, 0, 2); }
std::string_view DateMonthText(std::string_view date) noexcept { return Chars(date, 3, 2); }
std::string_view DateYearText(std::string_view date) noexcept { return Chars(date, 6, 4); }

}  // namespace kkm
