/*
 * Adds and subtracts amounts, testing the bounds before the arithmetic, because signed overflow is
 * undefined in C++ and cannot be reliably detected afterwards.
 */
#include "Amount.h"

#include <limits>

#include "Error.h"

namespace kkm {

namespace {

constexpr std::int64_t MaxUnits = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t MinUnits = std::numeric_limits<std::int64_t>::min();

[[noreturn]] void ThrowOutOfRange() { throw KkmError("Invalid floating point operation"); }

}  // namespace

Amount operator+(Amount a, Amount b) {
    const std::int64_t x = a.units_;
    const std::int64_t y = b.units_;
    if ((y > 0 && x > MaxUnits - y) || (y < 0 && x < MinUnits - y)) ThrowOutOfRange();
    return Amount(x + y);
}

Amount operator-(Amount a, Amount b) {
    const std::int64_t x = a.units_;
    const std::int64_t y = b.units_;
    // For y = -1, x may be at most MaxUnits - 1. Negating y instead would itself overflow at
    // MinUnits.
    if ((y < 0 && x > MaxUnits + y) || (y > 0 && x < MinUnits + y)) ThrowOutOfRange();
    return Amount(x - y);
}

}  // namespace kkm
