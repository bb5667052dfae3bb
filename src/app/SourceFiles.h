// The report files whose lines the source area RichEdit2 holds, file after
// file, and what the window says of them.
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "TextLines.h"

// One loaded file and where its lines stand in RichEdit2.
struct TSourceFile {
    QString Path;               // the full path, with "/" between folders
    std::size_t FirstLine = 0;  // the lines of the files before it
    std::size_t LineCount = 0;
};

// Reads the files, first to last, each as a file of its own (its encoding
// taken from its own bytes, its end ending its last line), and gives all
// their lines one after the other; `files` then says where each file's
// lines stand. All or nothing: the first file that cannot be opened or
// read, or holds a line too long for a text area, throws its error named by
// the file, and `files` is left as it was.
kkm::TextLines LoadSourceFiles(const QStringList& paths, std::vector<TSourceFile>& files);

// The deepest folder that holds all the paths, by its full path; empty when
// they share none but the root of their drive or of the file system.
QString CommonFolder(const QStringList& paths);

// What the file field Edit1 shows for several files: their common folder's
// name and their count ("«ККМ 2023» — 12 файлов"), or their count alone
// when they share no folder; in the user's language.
QString SourcesCaption(const QStringList& paths);
