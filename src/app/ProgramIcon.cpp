/*
 * Gathers the pictures in the resource folder :/icon whose names fit one pattern into a single
 * icon, which stays empty when none fits.
 */
#include "ProgramIcon.h"

#include <QDir>
#include <QRegularExpression>

namespace kkm {

QIcon ProgramIcon() {
    QIcon icon;
    static const QRegularExpression image(QStringLiteral("^kkm-report-\\d+\\.png$"));
    const QDir folder(QStringLiteral(":/icon"));
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        if (image.match(name).hasMatch()) icon.addFile(folder.filePath(name));
    }
    return icon;
}

}  // namespace kkm
