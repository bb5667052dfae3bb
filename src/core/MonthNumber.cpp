/*
 * Answers calendar questions about a month number: its length, its name, and whether a day exists
 * in a given year. The names are cut from one text at compile time into views, so a lookup copies
 * nothing.
 */
#include "MonthNumber.h"

#include <array>
#include <cstddef>

#include "Cp1251.h"

namespace kkm {
namespace {

// The twelve names, January first, in one text split at its blanks.
inline constexpr Cp1251Literal MonthNameList{
    "Январь Февраль Март Апрель Май Июнь Июль Август Сентябрь Октябрь Ноябрь Декабрь"};

constexpr std::array<std::string_view, 12> SplitMonthNames() {
    std::array<std::string_view, 12> names{};
    const std::string_view list = MonthNameList.View();
    std::size_t begin = 0;
    for (std::string_view& name : names) {
        std::size_t end = list.find(' ', begin);
        // No blank follows the last name, so it runs to the end of the list.
        if (end == std::string_view::npos) end = list.size();
        name = list.substr(begin, end - begin);
        begin = end + 1;
    }
    return names;
}
inline constexpr std::array<std::string_view, 12> MonthNames = SplitMonthNames();
static_assert(MonthNames[11].size() == 7 && MonthNames[0].size() == 6);

}  // namespace

// 1900 is divisible by 100 but not by 400, so it is no leap year; 2000 is one.
bool IsLeapYear(int year) noexcept { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool IsCalendarDay(int year, MonthNumber month, int day) noexcept {
    return year >= 1 && month.ok() && day >= 1 && day <= month.Days(year);
}

std::uint16_t MonthNumber::Days(int year) const noexcept {
    switch (number_) {
        case 1: case 3: case 5: case 7: case 8: case 10: case 12:
            return 31;
        case 4: case 6: case 9: case 11:
            return 30;
        case 2:
            return IsLeapYear(year) ? 29 : 28;
        default:
            return 0;
    }
}

std::string_view MonthNumber::Name() const noexcept {
    // The test comes before the indexing: month 0 would otherwise give index -1, converted to a
    // huge unsigned one.
    return ok() ? MonthNames[static_cast<std::size_t>(number_ - 1)] : std::string_view{};
}

}  // namespace kkm
