// Readable GoogleTest output for Qt strings.
#pragma once

#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
inline void PrintTo(QChar c, std::ostream* out) { *out << "U+" << std::hex << static_cast<unsigned>(c.unicode()) << std::dec; }
