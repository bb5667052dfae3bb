// The month of a report's date line as a number: whatever its two
// characters read as, a month of the calendar (1 to 12) or not (00, 13,
// ...). ok() says which; what only a calendar month has (its quarter, its
// days, its name) is asked here, and answered for the others by a value
// that says "none".
#pragma once

#include <cstdint>
#include <string_view>

namespace kkm {

class MonthNumber {
public:
    constexpr MonthNumber() noexcept = default;
    constexpr explicit MonthNumber(std::int32_t number) noexcept : number_(number) {}

    constexpr std::int32_t Number() const noexcept { return number_; }
    friend constexpr bool operator==(MonthNumber, MonthNumber) noexcept = default;
    // A month of the calendar: 1 to 12.
    constexpr bool ok() const noexcept { return number_ >= 1 && number_ <= 12; }

    // Its calendar quarter, 1 to 4; 0 for a month that is none.
    constexpr std::uint16_t Quarter() const noexcept {
        return ok() ? static_cast<std::uint16_t>((number_ + 2) / 3) : 0;
    }
    // Its number of days in `year` (the Gregorian calendar); 0 for a month
    // that is none.
    std::uint16_t Days(int year) const noexcept;
    // Its Russian name, Windows-1251 ("Январь"); empty for a month that is
    // none.
    std::string_view Name() const noexcept;

private:
    std::int32_t number_ = 0;
};

bool IsLeapYear(int year) noexcept;

// A day of the Gregorian calendar in the years 1 and on: the month one of
// the calendar's and the day one of that month's days in that year.
bool IsCalendarDay(int year, MonthNumber month, int day) noexcept;

}  // namespace kkm
