// The workbook for kkm-report, whose runs rarely write one: on Linux the
// spreadsheet library (and the compression and cryptography libraries it
// loads in turn) cost every run a third of its start-up, so the workbook is
// made by a module (kkm-report-workbook.so) loaded at the first workbook.
// Elsewhere (Windows links every library into the program) and in the
// window it is WorkbookBytes itself.
#pragma once

#include <cstdint>
#include <string>

#include "Workbook.h"

namespace kkm {

// WorkbookBytes, through the module where the program is built with one.
// Throws WorkbookBytes' errors, and KkmError when the module cannot be
// loaded (it lies beside the program, or in ../lib/kkm-report/modules).
std::string LoadedWorkbookBytes(const WorkbookContent& content, std::uint32_t sheetRows = MaxSheetRows);

}  // namespace kkm

// The module's entry: WorkbookBytes into `bytes`.
extern "C" void KkmWorkbookBytes(const kkm::WorkbookContent& content, std::uint32_t sheetRows, std::string& bytes);
