// The order in which the window takes report files: by name as a person
// reads it, so that "отчет 2.txt" comes before "отчет 10.txt". The same on
// every system, whatever its locale and its collation.
#pragma once

#include <string_view>

namespace kkm {

// Compares two file names (UTF-8): negative when `a` comes first, positive
// when `b` does, zero only for the same bytes.
// - A run of ASCII digits is one number and compares by its value, however
//   long ("2" before "10", "007" beside "7").
// - Other characters compare by their code point, letter case aside for
//   Latin and Cyrillic letters; "ё" sorts as "е", as in a Russian index.
// - A name that is the start of the other comes first.
// Names equal so far ("File" and "file", "02" and "2", "ёж" and "еж") are
// ordered by their bytes, so that the order never depends on where the
// names came from: capitals first, a leading zero before none.
// Bytes that are no UTF-8 compare as characters of their own value.
int CompareNames(std::string_view a, std::string_view b) noexcept;

inline bool NameBefore(std::string_view a, std::string_view b) noexcept { return CompareNames(a, b) < 0; }

}  // namespace kkm
