// Writing a program's output to a named file whole, or not at all.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace kkm {

// Writes the pieces, one after another, to a temporary file beside `path`
// and puts it in the place of `path` only when every byte is written: a
// file that was there stays whole when the write fails. Throws KkmError
// "Cannot write file "<path>". <reason>" (FileErrorMessage).
void WriteWholeFile(const QString& path, const std::vector<std::string>& pieces);

}  // namespace kkm
