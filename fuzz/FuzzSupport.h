// Small helpers shared by the fuzz targets: a check that aborts with a
// readable account of what differed, and a reader over the fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace kkm::fuzz {

// The bytes with everything outside printable ASCII written as \xNN, so a
// report shows Windows-1251 texts and control characters unambiguously.
inline std::string Escaped(std::string_view bytes, std::size_t limit = 400) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out.append(hex);
        }
    }
    if (bytes.size() > limit) out.append("...");
    return out;
}

[[noreturn]] inline void Fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
    std::fprintf(stderr, "\n==== fuzz check failed: %s\n     at %s:%d\n     %s\n", condition, file,
                 line, detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// Reads the fuzzer's input from the front: single bytes and numbers for the
// choices a target makes, then the rest as text.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : bytes_(reinterpret_cast<const char*>(data), size) {}

    std::uint8_t Byte() {
        if (bytes_.empty()) return 0;
        const auto b = static_cast<std::uint8_t>(bytes_.front());
        bytes_.remove_prefix(1);
        return b;
    }
    std::uint16_t U16() {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    std::uint32_t U32() {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::string_view Rest() const noexcept { return bytes_; }
    bool Empty() const noexcept { return bytes_.empty(); }

private:
    std::string_view bytes_;
};

}  // namespace kkm::fuzz

// Aborts (a crash to libFuzzer) with the condition and a detail text built
// only when the check fails.
#define FUZZ_CHECK(condition, detail)                                                   \
    do {                                                                                \
        if (!(condition)) ::kkm::fuzz::Fail(__FILE__, __LINE__, #condition, (detail)); \
    } while (false)
