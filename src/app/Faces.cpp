#include "Faces.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace kkm {

namespace {

// No face is made smaller than this, even when a row would not fit.
constexpr qreal SmallestPointSize = 6.0;
constexpr qreal PointSizeStep = 0.25;

// The characters a row of the report may hold. A fixed-pitch face gives
// them all one width, except where the system face lacks a glyph and
// another face stands in for it: the widest one decides.
const QString& RowCharacters() {
    static const QString characters = QStringLiteral(
        "0123456789 .,:;-=/()%'\"+*"
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    return characters;
}

qreal RowAdvance(const QFont& face, int columns) {
    const QFontMetricsF metrics(face);
    qreal widest = 0;
    QChar widestCharacter = u'0';
    for (const QChar c : RowCharacters()) {
        const qreal advance = metrics.horizontalAdvance(c);
        if (advance > widest) {
            widest = advance;
            widestCharacter = c;
        }
    }
    // Measured as a whole row, so that any rounding of the advances counts
    // as the layout counts it.
    return metrics.horizontalAdvance(QString(columns, widestCharacter));
}

}  // namespace

QFont WindowFace(const QFont& designed, const QFont& desktopDefault) {
    QFont face = designed;
    QStringList families = {designed.family()};
    for (const QString& narrow : {QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                                  QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow"),
                                  QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Arial")}) {
        if (!families.contains(narrow)) families << narrow;
    }
    face.setFamilies(families);
    const qreal desktopSize =
        desktopDefault.pointSizeF() > 0 ? desktopDefault.pointSizeF() : QFontInfo(desktopDefault).pointSizeF();
    face.setPointSizeF(std::max(designed.pointSizeF(), desktopSize));
    return face;
}

int RowWidth(const QPlainTextEdit& area) {
    int width = area.width() - 2 * area.frameWidth();
    if (area.verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
        width -= area.verticalScrollBar()->sizeHint().width();
    }
    width -= static_cast<int>(std::ceil(2 * area.document()->documentMargin()));
    return width;
}

QFont FixedPitchFace(qreal largestPointSize, int columns, int rowWidth) {
    QFont face = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    const qreal largest = std::floor(largestPointSize / PointSizeStep) * PointSizeStep;
    for (qreal size = largest; size > SmallestPointSize; size -= PointSizeStep) {
        face.setPointSizeF(size);
        if (RowAdvance(face, columns) <= rowWidth) return face;
    }
    face.setPointSizeF(SmallestPointSize);
    return face;
}

}  // namespace kkm
