// Texts shared by the tests: Windows-1251 bytes written readably, and the
// fixture files that the core, window and command-line tests all read.
#pragma once

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Cp1251.h"
#include "LineSplitter.h"
#include "TextLines.h"

namespace kkm::test {

// Windows-1251 bytes of a readable literal: W<"Итог продаж: 5">().
template <Cp1251Literal S>
std::string W() {
    return S.Str();
}

// The lines of a whole text, its line ends as a source's (LineSplitter).
inline TextLines LinesOf(std::string_view text) {
    std::vector<std::string> lines;
    ForEachLine(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return TextLines(std::move(lines));
}

inline TextLines Lines(std::initializer_list<std::string> lines) {
    return TextLines(std::vector<std::string>(lines));
}

// Source lines of the three kinds the report reads.
inline std::string Sales(std::string_view value) { return W<"Итог продаж: ">() + std::string(value); }
inline std::string Returns(std::string_view value) { return W<"Итог возвратов продаж: ">() + std::string(value); }
inline std::string Date(std::string_view value) { return W<"Дата: ">() + std::string(value); }

// Windows-1251 bytes of UTF-8 text made of ASCII and Cyrillic letters.
inline std::string Cp1251Of(std::string_view utf8) {
    std::string bytes(utf8.size(), '\0');
    const std::ptrdiff_t length = Cp1251FromUtf8(utf8, bytes.data());
    if (length < 0) throw std::invalid_argument("not ASCII and Cyrillic: " + std::string(utf8));
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

// The folder of the fixture files.
inline std::string FixturePath(std::string_view name) {
    return std::string(KKM_FIXTURES_DIR) + "/" + std::string(name);
}

// A fixture file's bytes, exactly as they are.
inline std::string FixtureBytes(std::string_view name) {
    std::ifstream file(FixturePath(name), std::ios::binary);
    if (!file) throw std::runtime_error("missing fixture " + std::string(name));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The worked example: three records over January and February 2008.
namespace worked {

inline constexpr std::string_view Source = "worked-example/source.txt";

// The source's lines, Windows-1251.
inline TextLines SourceLines() { return LinesOf(FixtureBytes(Source)); }

// What a view of it gives with the decimal mark ",", as Windows-1251 lines:
// "full", "brief", "names", "columns", "totals".
inline std::vector<std::string> Expected(std::string_view view) {
    return LinesOf(Cp1251Of(FixtureBytes("worked-example/" + std::string(view) + ".txt")))
        .Items();
}

}  // namespace worked

}  // namespace kkm::test
