// Texts that come from the system the tests run on, not from the program.
#pragma once

#include <QFile>
#include <QString>
#include <QtGlobal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kkm::test {

// What the system says of a file that does not exist, as the program's
// messages give it (their own full stop comes at their end): the C
// library's words on POSIX systems, Windows' own (in the user's language)
// on Windows.
inline QString MissingFileReason() {
#ifdef _WIN32
    QFile missing(QStringLiteral("kkm-test-no-such-file.txt"));
    if (!missing.open(QIODevice::ReadOnly)) {
        QString reason = missing.errorString();
        while (reason.endsWith(u'.')) reason.chop(1);
        return reason;
    }
#endif
    return QStringLiteral("No such file or directory");
}

// What the system says of a file the user may not write (on Windows, a
// read-only file), as the program's messages give it.
inline QString AccessDeniedReason() {
#ifdef _WIN32
    QString reason = qt_error_string(ERROR_ACCESS_DENIED);
    while (reason.endsWith(u'.')) reason.chop(1);
    return reason;
#else
    return QStringLiteral("Permission denied");
#endif
}

}  // namespace kkm::test
