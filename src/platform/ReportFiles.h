// The report files that paths stand for, as the window takes them when
// several are chosen, dropped or given at start: a folder stands for the
// report files directly in it.
#pragma once

#include <QString>
#include <QStringList>

namespace kkm {

// The report files of a folder: its files named *.txt in any letter case,
// directly in it (not in its subfolders, not hidden ones), by their full
// paths in name order (NameOrder.h). Empty when it holds none or cannot be
// read.
QStringList ReportFilesIn(const QString& folder);

// The files that `paths` stand for, by their full paths: a folder its
// report files, any other path (a file, a name that exists not) itself; all
// in name order. Throws KkmError "No report files (*.txt) in folder
// "<folder>"" (in the user's language, the folder as the system writes it)
// for a folder that holds none.
QStringList SourceFilesOf(const QStringList& paths);

// Sorts full paths in name order (NameOrder.h), each compared whole, so
// that the files of one folder stay together.
void SortByName(QStringList& paths);

}  // namespace kkm
