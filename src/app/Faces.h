// The window's two faces: a narrow proportional face for captions, dates and
// fields, and a fixed-pitch face for the text areas, whose columns of
// figures must line up on screen.
#pragma once

#include <QFont>

class QPlainTextEdit;

namespace kkm {

// The face the controls were laid out for (the form's font: its family at
// 8 points), or the nearest narrow face where that family is missing, at the
// desktop's default size when the desktop asks for a larger one.
QFont WindowFace(const QFont& designed, const QFont& desktopDefault);

// The width in pixels that an area gives a row of text at its present
// width: without its frame, a vertical scroll bar that is always shown and
// the document's margins.
int RowWidth(const QPlainTextEdit& area);

// The system's fixed-pitch face at the largest size, in steps of a quarter
// point up to `largestPointSize`, at which a row of `columns` characters
// fits `rowWidth` pixels without wrapping, whatever characters the row
// holds (digits, Latin or Cyrillic letters, punctuation).
QFont FixedPitchFace(qreal largestPointSize, int columns, int rowWidth);

}  // namespace kkm
