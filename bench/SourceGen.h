// Deterministic cash-register reports for the benchmarks.
//
// A report is a run of records in record order, each of three lines:
//
//     Итог продаж: 1234.50
//     Итог возвратов продаж: 0.00
//     Дата: 15.03.2008
//
// with noise between them as a register's export has it: a shift header at
// the start of each working day (shift number and cashier), now and then a
// blank line or a tally line between two records. Days follow one another
// from 1 January 2000 with 5 to 55 records each (about 900 a month), so a
// source of a million lines spans some twenty-eight years and holds about
// 308,000 records in 22 MB. Text is Windows-1251 with CR LF line ends.
//
// The same seed and size always give the same bytes: the generator uses its
// own random numbers, not the standard distributions (whose results differ
// between library versions).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "Cp1251.h"

namespace kkm::bench {

inline constexpr std::uint64_t DefaultSeed = 0x4B4B4D2008031300ULL;

// SplitMix64: small, fast and good enough to vary amounts and noise.
class Random {
public:
    explicit Random(std::uint64_t seed) noexcept : state_(seed) {}
    std::uint64_t Next() noexcept {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high].
    std::uint64_t Between(std::uint64_t low, std::uint64_t high) noexcept {
        return low + Next() % (high - low + 1);
    }
    bool OneIn(std::uint64_t n) noexcept { return Next() % n == 0; }

private:
    std::uint64_t state_;
};

struct Source {
    std::string text;         // Windows-1251, CR LF after every line
    std::size_t lines = 0;    // source lines
    std::size_t records = 0;  // sales/returns/date triples
};

namespace detail {

inline constexpr Cp1251Literal SalesMark{"Итог продаж: "};
inline constexpr Cp1251Literal ReturnsMark{"Итог возвратов продаж: "};
inline constexpr Cp1251Literal DateMark{"Дата: "};
inline constexpr Cp1251Literal ShiftHead{"Смена N "};
inline constexpr Cp1251Literal CashierHead{"Кассир: "};
inline constexpr Cp1251Literal ChequesHead{"Чеков за смену: "};
inline constexpr Cp1251Literal CashHead{"Наличными: "};

inline constexpr Cp1251Literal Cashier1{"Иванова"};
inline constexpr Cp1251Literal Cashier2{"Петрова"};
inline constexpr Cp1251Literal Cashier3{"Сидоренко"};
inline constexpr Cp1251Literal Cashier4{"Кузнецова"};
inline constexpr Cp1251Literal Cashier5{"Смирнов"};
inline constexpr std::string_view Cashiers[] = {
    Cashier1.View(), Cashier2.View(), Cashier3.View(), Cashier4.View(), Cashier5.View(),
};

inline void AppendNumber(std::string& out, std::uint64_t value, int minDigits = 1) {
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (n < minDigits) digits[n++] = '0';
    while (n > 0) out.push_back(digits[--n]);
}

// Kopecks as "1234.50".
inline void AppendMoney(std::string& out, std::uint64_t kopecks) {
    AppendNumber(out, kopecks / 100);
    out.push_back('.');
    AppendNumber(out, kopecks % 100, 2);
}

inline bool IsLeap(unsigned year) noexcept {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

inline unsigned DaysIn(unsigned month, unsigned year) noexcept {
    static constexpr unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

}  // namespace detail

// A report of at least `minLines` lines: generation stops at the first day
// boundary at or after that count, so the text always ends with a complete
// record.
inline Source MakeSource(std::size_t minLines, std::uint64_t seed = DefaultSeed) {
    using namespace detail;
    Random random(seed);
    Source source;
    source.text.reserve(minLines * 24 + 1024);
    std::string& out = source.text;
    auto endLine = [&] {
        out.append("\r\n");
        ++source.lines;
    };

    unsigned day = 1;
    unsigned month = 1;
    unsigned year = 2000;
    std::uint64_t shift = 1;
    while (source.lines < minLines) {
        // Shift header.
        out.append(ShiftHead.View());
        AppendNumber(out, shift++);
        endLine();
        out.append(CashierHead.View());
        out.append(Cashiers[random.Between(0, std::size(Cashiers) - 1)]);
        endLine();

        const auto records = random.Between(5, 55);
        for (std::uint64_t r = 0; r < records; ++r) {
            // Most sales are a few hundred roubles; now and then a large one.
            const std::uint64_t sales = random.OneIn(20) ? random.Between(100000, 9999999)
                                                         : random.Between(1000, 300000);
            out.append(SalesMark.View());
            AppendMoney(out, sales);
            endLine();

            out.append(ReturnsMark.View());
            AppendMoney(out, random.OneIn(12) ? random.Between(100, sales) : 0);
            endLine();

            out.append(DateMark.View());
            AppendNumber(out, day, 2);
            out.push_back('.');
            AppendNumber(out, month, 2);
            out.push_back('.');
            AppendNumber(out, year, 4);
            endLine();
            ++source.records;

            if (random.OneIn(8)) {
                endLine();  // a blank line
            } else if (random.OneIn(40)) {
                out.append(CashHead.View());
                AppendMoney(out, random.Between(1000, 5000000));
                endLine();
            }
        }
        out.append(ChequesHead.View());
        AppendNumber(out, records);
        endLine();

        if (++day > DaysIn(month, year)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
    }
    return source;
}

}  // namespace kkm::bench
