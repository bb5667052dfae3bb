/*
 * Loads several text files into one run of lines, recording which stretch came from which file,
 * and makes a caption from the folder the paths share. LoadSourceFiles gathers everything in local
 * vectors and replaces the caller's list only after the last file has loaded, so an error thrown
 * by LoadOne leaves that list unchanged. An empty answer from CommonFolder makes SourcesCaption
 * show the count alone.
 */
#include "SourceFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <climits>
#include <utility>

#include "Cp1251Codec.h"
#include "Error.h"
#include "TextArea.h"
#include "TextFile.h"

namespace {

bool IsTooLong(const std::string& line) noexcept { return line.size() > kkm::AreaLineCapacity; }

// One file's lines, or its error, named by the file unless its message
// names it already (the open error does).
kkm::TextLines LoadOne(const QString& path) {
    const QString shown = QDir::toNativeSeparators(path);
    try {
        kkm::TextLines lines = kkm::LoadTextFile(path);
        const auto& items = lines.Items();
        if (std::any_of(items.begin(), items.end(), IsTooLong)) throw kkm::KkmError("Failed to Load Stream");
        return lines;
    } catch (kkm::KkmError& error) {
        if (!kkm::FromCp1251(error.Message()).contains(shown)) error.InFile(shown.toStdString());
        throw;
    }
}

}  // namespace

kkm::TextLines LoadSourceFiles(const QStringList& paths, std::vector<TSourceFile>& files) {
    std::vector<std::string> all;
    std::vector<TSourceFile> loaded;
    for (const QString& path : paths) {
        kkm::TextLines lines = LoadOne(path);
        std::vector<std::string>& items = lines.Items();
        // The size is read before the lines are appended: files of 3 and 5 lines are recorded as
        // starting at 0 and 3.
        loaded.push_back({path, all.size(), items.size()});
        if (all.empty()) {
            all = std::move(items);
        } else {
            all.insert(all.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        }
    }
    files = std::move(loaded);
    return kkm::TextLines(std::move(all));
}

QString CommonFolder(const QStringList& paths) {
    if (paths.isEmpty()) return {};
    QString common = QFileInfo(paths.front()).absolutePath();
    for (const QString& path : paths) {
        const QString folder = QFileInfo(path).absolutePath();
        // The folder itself or one above it, where the names part.
        while (!(folder == common || folder.startsWith(common.endsWith(u'/') ? common : common + u'/'))) {
            // Climbs one level a pass. For /a/b/c and /a/bc it goes to /a/b and then /a, because
            // the slash added in the test keeps /a/bc from passing as a folder inside /a/b.
            const QString above = QFileInfo(common).path();
            // A root is its own parent, so without this stop paths on two drives would loop
            // forever.
            if (above == common) return {};
            common = above;
        }
    }
    return QDir(common).isRoot() ? QString() : common;
}

QString SourcesCaption(const QStringList& paths) {
    const int count = static_cast<int>(std::min<qsizetype>(paths.size(), INT_MAX));
    const QString folder = CommonFolder(paths);
    if (folder.isEmpty()) return QCoreApplication::translate("TForm1", "%n files", nullptr, count);
    return QCoreApplication::translate("TForm1", "“%1” — %n files", nullptr, count).arg(QFileInfo(folder).fileName());
}
