// Texts that come from the system the tests run on, not from the program.
#pragma once

#include <QFile>
#include <QString>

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

}  // namespace kkm::test
