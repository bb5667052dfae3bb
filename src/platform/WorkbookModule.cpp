#include "WorkbookModule.h"

#ifdef KKM_WORKBOOK_MODULE
#include <dlfcn.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include "Cp1251Codec.h"
#include "Error.h"
#endif

namespace kkm {

#ifdef KKM_WORKBOOK_MODULE

namespace {

using Entry = decltype(&KkmWorkbookBytes);

// The module beside the program (a build folder), or where it is
// installed. Loaded once, and never unloaded; its libraries join the
// program's own, as if it had been linked with them (a library preloaded
// to stand in for one of theirs finds them).
Entry LoadEntry() {
    const QString folder = QCoreApplication::applicationDirPath();
    const QString name = QStringLiteral(KKM_WORKBOOK_MODULE);
    const QString installed = QStringLiteral(KKM_WORKBOOK_MODULE_DIR);
    QString why;
    for (const QString& path : {folder + u'/' + name, folder + u'/' + installed + u'/' + name}) {
        if (!QFileInfo::exists(path)) continue;
        if (void* module = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_GLOBAL)) {
            if (void* entry = ::dlsym(module, "KkmWorkbookBytes")) return reinterpret_cast<Entry>(entry);
        }
        why = QString::fromLocal8Bit(::dlerror());
        break;
    }
    if (why.isEmpty()) {
        why = QCoreApplication::translate("WorkbookModule", "it is neither beside the program nor in %1")
                  .arg(installed);
    }
    const QString what =
        QCoreApplication::translate("WorkbookModule", "its module %1 cannot be loaded (%2)").arg(name, why);
    throw KkmError(ToCp1251(QCoreApplication::translate("Workbook", "Cannot make the workbook: %1").arg(what)));
}

}  // namespace

std::string LoadedWorkbookBytes(const WorkbookContent& content, std::uint32_t sheetRows) {
    static const Entry entry = LoadEntry();
    std::string bytes;
    entry(content, sheetRows, bytes);
    return bytes;
}

#else

std::string LoadedWorkbookBytes(const WorkbookContent& content, std::uint32_t sheetRows) {
    return WorkbookBytes(content, sheetRows);
}

#endif

}  // namespace kkm
