// The one function of the workbook module (WorkbookModule.h). The module is
// Workbook.cpp and this; the rest it calls is the program's own.
#include "WorkbookModule.h"

extern "C" void KkmWorkbookBytes(const kkm::WorkbookContent& content, std::uint32_t sheetRows, std::string& bytes) {
    bytes = kkm::WorkbookBytes(content, sheetRows);
}
