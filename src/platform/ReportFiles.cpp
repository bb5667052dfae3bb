/*
 * Turns a mix of files and folders into one flat list of absolute paths, put in order by a last
 * sort over the whole list.
 */
#include "ReportFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "Cp1251Codec.h"
#include "Error.h"
#include "NameOrder.h"

namespace kkm {

QStringList ReportFilesIn(const QString& folder) {
    // Name filters match without regard to case; hidden files are left out
    // unless asked for.
    const QFileInfoList found = QDir(folder).entryInfoList({QStringLiteral("*.txt")}, QDir::Files, QDir::NoSort);
    QStringList files;
    files.reserve(found.size());
    for (const QFileInfo& file : found) files << file.absoluteFilePath();
    SortByName(files);
    return files;
}

QStringList SourceFilesOf(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        // A name that does not exist is no folder either, so it passes through as a file and its
        // absence is left to whoever opens it.
        if (!info.isDir()) {
            files << info.absoluteFilePath();
            continue;
        }
        const QStringList inFolder = ReportFilesIn(path);
        if (inFolder.isEmpty()) {
            const QString shown = QDir::toNativeSeparators(info.absoluteFilePath());
            // One empty folder fails the whole call, even when the other paths gave files.
            throw KkmError(ToCp1251(
                QCoreApplication::translate("ReportFiles", "No report files (*.txt) in folder \"%1\"").arg(shown)));
        }
        files << inFolder;
    }
    // Each folder's list is ordered only within itself, so the joined list is sorted again.
    SortByName(files);
    return files;
}

void SortByName(QStringList& paths) {
    // Compared by their UTF-8, each taken once.
    std::vector<std::pair<std::string, QString>> keyed;
    keyed.reserve(static_cast<std::size_t>(paths.size()));
    // std::move here is only a cast: the path is moved from inside emplace_back, after its key has
    // been made.
    for (QString& path : paths) keyed.emplace_back(path.toStdString(), std::move(path));
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return NameBefore(a.first, b.first); });
    paths.clear();
    for (auto& [key, path] : keyed) paths << std::move(path);
}

}  // namespace kkm
