// The lines of a text area as the core sees them.
//
// An operation reads an area once into a kkm::TextLines, works on that, and
// writes the result back once: a run makes no per-line widget calls.
#pragma once

#include <QPlainTextEdit>

#include "TextLines.h"

namespace kkm {

// The area's text as Windows-1251 lines. Paragraph and line separators
// (what the editor keeps for typed line breaks) end lines; a break at the
// very end of the text starts no further line, so an empty area has none.
TextLines LinesOf(const QPlainTextEdit& area);

// Replaces the area's text by the lines. They are taken over and freed
// before the editor builds its document, to keep the peak memory down.
// A last line that is empty stays a line (the text ends in two breaks).
void SetLines(QPlainTextEdit& area, TextLines&& lines);

// Gives the area's lines to `operation` and writes them back afterwards,
// also when it throws: whatever it did before an error stays in the area.
template <typename Operation>
void UpdateLines(QPlainTextEdit& area, TextLines lines, Operation&& operation) {
    try {
        operation(lines);
    } catch (...) {
        SetLines(area, std::move(lines));
        throw;
    }
    SetLines(area, std::move(lines));
}

}  // namespace kkm
