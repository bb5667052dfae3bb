#include "TextArea.h"

#include <QTextDocument>
#include <string>

#include "Cp1251Codec.h"

namespace kkm {

TextLines LinesOf(const QPlainTextEdit& area) {
    // The raw text keeps no-break spaces (code 0xA0) as they are; only the
    // separators between paragraphs and lines have to become breaks.
    QString text = area.document()->toRawText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
    }
    std::string bytes = ToCp1251(text);
    text = QString();
    return TextLines::FromText(bytes);
}

void SetLines(QPlainTextEdit& area, TextLines&& lines) {
    std::string bytes = lines.Join("\n");
    if (!lines.Items().empty() && lines.Items().back().empty()) bytes.push_back('\n');
    lines = TextLines();
    QString text = FromCp1251(bytes);
    std::string().swap(bytes);
    area.setPlainText(text);
}

}  // namespace kkm
