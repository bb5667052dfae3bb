// The lines of a text area as the core sees them.
//
// An operation reads an area once into a kkm::TextLines, works on that, and
// writes the result back once: a run makes no per-line widget calls.
#pragma once

#include <QObject>
#include <QPlainTextEdit>
#include <cstddef>
#include <optional>

#include "TextLines.h"

namespace kkm {

// The longest line, in characters, that an operation writes into an area or
// a file brings into one. An area lays a long line out whole whenever it
// takes it, and a line without a blank, which must be broken anywhere,
// costs time that grows with the square of its length: at this length the
// narrowest area lays it out in under a fifth of a second, at four times
// the length in over two seconds (bench/window_line_bench.cpp). A
// register's lines are a few hundred characters at most.
inline constexpr std::size_t AreaLineCapacity = 32768;

// The area's text as Windows-1251 lines. CR LF, CR, LF and the editor's
// paragraph and line separators end lines; a break at the very end of the
// text starts no further line, so an empty area has none.
TextLines LinesOf(const QPlainTextEdit& area);

// Replaces the area's text by the lines. A last line that is empty stays a
// line (the text ends in two breaks).
void SetLines(QPlainTextEdit& area, const TextLines& lines);

// The lines of one area for the operations. The lines written last are kept
// for the next operation, which so need not split the whole text again;
// any change of the area's text (typing, pasting, undo, a load) drops them,
// and the next operation reads the text afresh.
class TAreaLines : public QObject {
    Q_OBJECT

public:
    // Owned by the area.
    explicit TAreaLines(QPlainTextEdit& area);

    // The area's lines now.
    const TextLines& Lines();

    // Writes the lines into the area and keeps them. A line longer than
    // AreaLineCapacity ends the writing there: the lines before it are
    // written and kept, and KkmError "RichEdit line insertion error" is
    // thrown.
    void Set(TextLines lines);

    // The lines of a file, in place of the area's. A line longer than
    // AreaLineCapacity throws KkmError "Failed to Load Stream" before
    // anything changes.
    void Load(TextLines lines);

    // Hands the area's lines to `operation` and writes them back afterwards,
    // also when it throws: whatever it did before an error stays in the area.
    // When a line is too long to write, that error is the one thrown.
    template <typename Operation>
    void Update(Operation&& operation) {
        Run(Take(), operation);
    }

    // The same, starting from no lines: the area is rebuilt from nothing.
    template <typename Operation>
    void Rebuild(Operation&& operation) {
        Run(TextLines(), operation);
    }

private:
    TextLines Take();

    template <typename Operation>
    void Run(TextLines lines, Operation& operation) {
        try {
            operation(lines);
        } catch (...) {
            Set(std::move(lines));
            throw;
        }
        Set(std::move(lines));
    }

    QPlainTextEdit& area_;
    std::optional<TextLines> kept_;
};

}  // namespace kkm
