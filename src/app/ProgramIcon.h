// The program's icon (packaging/kkm-report.svg), which the window shows in
// its title bar and the task bar.
#pragma once

#include <QIcon>

namespace kkm {

// The icon at each size it was rendered at, from the PNG images built into
// the program (":/icon/kkm-report-SIZE.png"): Qt picks the size a place
// needs without an SVG renderer. Null if the images are missing.
QIcon ProgramIcon();

}  // namespace kkm
