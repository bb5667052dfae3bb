#include "OutputFile.h"

#include <QFileInfo>
#include <QSaveFile>

#include "Error.h"
#include "TextFile.h"

namespace kkm {

// QSaveFile writes beside the target and renames it into place through the
// system's own (wide, on Windows) calls only on commit; it refuses a target
// that is a folder.
void WriteWholeFile(const QString& path, const std::vector<std::string>& pieces) {
    if (QFileInfo(path).isDir()) throw KkmError(FileErrorMessage("write", path, QStringLiteral("Is a directory")));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) throw KkmError(FileErrorMessage("write", path, file.errorString()));
    for (const std::string& piece : pieces) {
        if (file.write(piece.data(), static_cast<qint64>(piece.size())) != static_cast<qint64>(piece.size())) {
            const QString reason = file.errorString();
            file.cancelWriting();
            throw KkmError(FileErrorMessage("write", path, reason));
        }
    }
    if (!file.commit()) throw KkmError(FileErrorMessage("write", path, file.errorString()));
}

}  // namespace kkm
