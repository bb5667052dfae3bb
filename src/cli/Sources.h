// The report files kkm-report reads: named files and standard input, read
// in blocks as they arrive, never held whole.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "OutputFile.h"
#include "SourceReader.h"

namespace kkm::cli {

// One source of the report, with the name its messages give it.
struct Source {
    QString Name;
    std::unique_ptr<ByteSource> Bytes;
    // The file it is, when it is a regular file (standard input too).
    std::optional<FileIdentity> Identity;
};

// The name that stands for standard input, on the command line and in
// messages.
inline constexpr char StandardInputArgument[] = "-";
QString StandardInputName();

// Checks every named source, in order, before anything is read, so that a
// file that is missing, a folder or cannot be opened stops the run before
// any output; each is opened only when it is read, and closed after it
// (SourceFile.h), so that thousands of them hold one descriptor at a time.
// "-" is standard input. On Windows a name with "*" or "?" stands for the
// files it matches (see FilesNamedBy). A name is an argument as
// ArgumentFromBytes gave it; the file is opened by its bytes. Throws
// KkmError "Cannot open file "<name as given>". <reason>" for the first that
// cannot be opened, and "Cannot read file "(standard input)". Bad file
// descriptor" for "-" when standard input was closed at the start.
std::vector<Source> OpenSources(const QStringList& names);

// The refusal of an output file (-o, a name as ArgumentFromBytes gave it)
// that is one of the sources, after links: the report would replace what it
// is made of. None when it is none of them.
std::optional<QString> OutputOverSource(const QString& output, const std::vector<Source>& sources);

}  // namespace kkm::cli
