// Money as an exact value type.
#pragma once

#include <compare>
#include <cstdint>

namespace kkm {

// Money as a signed 64-bit count of ten-thousandths (four implied decimals):
// 0.01 is held as 100. Range -922337203685477.5808 .. 922337203685477.5807.
// Sums and differences are exact; one outside the range throws KkmError
// "Invalid floating point operation".
class Amount {
public:
    static constexpr std::int64_t UnitsPerOne = 10000;

    constexpr Amount() noexcept = default;
    static constexpr Amount FromUnits(std::int64_t units) noexcept { return Amount(units); }
    constexpr std::int64_t Units() const noexcept { return units_; }

    friend Amount operator+(Amount a, Amount b);
    friend Amount operator-(Amount a, Amount b);
    Amount& operator+=(Amount other) { return *this = *this + other; }
    Amount& operator-=(Amount other) { return *this = *this - other; }

    friend constexpr auto operator<=>(Amount, Amount) noexcept = default;

private:
    constexpr explicit Amount(std::int64_t units) noexcept : units_(units) {}
    std::int64_t units_ = 0;
};

}  // namespace kkm
