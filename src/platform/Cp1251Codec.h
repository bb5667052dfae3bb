// Windows-1251 <-> Unicode at the edges of the program: the Qt side of the
// core's one table (Cp1251.h), kept in look-up tables made from it, so a
// conversion is one look-up per character. A character that has no
// Windows-1251 byte becomes "?".
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

namespace kkm {

QString FromCp1251(std::string_view bytes);
std::string ToCp1251(QStringView text);

// Straight from Windows-1251 bytes to UTF-8 bytes, for output streams.
std::string Cp1251ToUtf8(std::string_view bytes);

}  // namespace kkm
