#include "TextArea.h"

#include <QTextDocument>
#include <algorithm>
#include <string>
#include <vector>

#include "Cp1251Codec.h"
#include "Error.h"
#include "LineSplitter.h"

namespace kkm {

namespace {

// The editor keeps a typed or loaded line break as a paragraph separator
// (U+2029) or a line separator (U+2028); CR and LF are taken too.
bool IsLineBreak(char16_t c) noexcept { return IsLineEndChar(c) || c == 0x2029 || c == 0x2028; }

bool IsTooLong(const std::string& line) noexcept { return line.size() > AreaLineCapacity; }

}  // namespace

TextLines LinesOf(const QPlainTextEdit& area) {
    // The raw text keeps no-break spaces (code 0xA0) as they are. It is
    // split and converted line by line in one pass, with no second copy of
    // the whole text.
    const QString text = area.document()->toRawText();
    const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype size = text.size();

    std::size_t breaks = 0;
    for (qsizetype i = 0; i < size; ++i) breaks += IsLineBreak(chars[i]) ? 1 : 0;
    std::vector<std::string> lines;
    lines.reserve(breaks + 1);

    qsizetype start = 0;
    while (start < size) {
        qsizetype end = start;
        while (end < size && !IsLineBreak(chars[end])) ++end;
        lines.push_back(ToCp1251(QStringView(text).mid(start, end - start)));
        if (end == size) break;
        start = end + static_cast<qsizetype>(LineEndLength(chars + end, chars + size));
    }
    return TextLines(std::move(lines));
}

void SetLines(QPlainTextEdit& area, const TextLines& lines) {
    std::string bytes = lines.Join("\n");
    if (!lines.Items().empty() && lines.Items().back().empty()) bytes.push_back('\n');
    QString text = FromCp1251(bytes);
    std::string().swap(bytes);  // freed before the editor builds its document
    area.setPlainText(text);
}

TAreaLines::TAreaLines(QPlainTextEdit& area) : QObject(&area), area_(area) {
    connect(area.document(), &QTextDocument::contentsChange, this, [this] { kept_.reset(); });
}

const TextLines& TAreaLines::Lines() {
    if (!kept_) kept_ = LinesOf(area_);
    return *kept_;
}

void TAreaLines::Set(TextLines lines) {
    std::vector<std::string>& items = lines.Items();
    const auto tooLong = std::find_if(items.begin(), items.end(), IsTooLong);
    const bool refused = tooLong != items.end();
    items.erase(tooLong, items.end());
    SetLines(area_, lines);  // drops what was kept
    kept_ = std::move(lines);
    if (refused) throw KkmError("RichEdit line insertion error");
}

void TAreaLines::Load(TextLines lines) {
    if (std::any_of(lines.Items().begin(), lines.Items().end(), IsTooLong)) throw KkmError("Failed to Load Stream");
    Set(std::move(lines));
}

TextLines TAreaLines::Take() {
    TextLines lines = kept_ ? std::move(*kept_) : LinesOf(area_);
    kept_.reset();
    return lines;
}

}  // namespace kkm
