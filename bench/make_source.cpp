// Writes a generated cash-register report to a file, for the timings of the
// whole programs (kkm-report, the awk baseline, wc -l, the window).
//
//     kkm-bench-source LINES FILE [SEED]
//
// Prints "<lines> <records> <bytes>" on success.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "SourceGen.h"

namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t lines = 0;
    std::uint64_t seed = kkm::bench::DefaultSeed;
    if ((argc != 3 && argc != 4) || !ParseNumber(std::string_view(argv[1]), lines) ||
        (argc == 4 && !ParseNumber(std::string_view(argv[3]), seed))) {
        std::fprintf(stderr, "usage: kkm-bench-source LINES FILE [SEED]\n");
        return 2;
    }
    const kkm::bench::Source source = kkm::bench::MakeSource(lines, seed);

    std::FILE* file = std::fopen(argv[2], "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "kkm-bench-source: %s: %s\n", argv[2], std::strerror(errno));
        return 1;
    }
    const bool written =
        std::fwrite(source.text.data(), 1, source.text.size(), file) == source.text.size();
    if (std::fclose(file) != 0 || !written) {
        std::fprintf(stderr, "kkm-bench-source: %s: write failed\n", argv[2]);
        return 1;
    }
    std::printf("%zu %zu %zu\n", source.lines, source.records, source.text.size());
    return 0;
}
