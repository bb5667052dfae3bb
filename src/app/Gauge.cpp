/*
 * Turns an integer progress into a whole percentage and paints it as a filled bar with text. Both
 * setters take the percentage before they change a field and hand it to RedrawIfChanged, which
 * compares it with the new one, so a change that leaves the percentage alone costs no painting.
 * paintEvent works everything out afresh from the fields and keeps nothing between calls.
 */
#include "Gauge.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cstdint>

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGauge::PercentDone() const noexcept {
    if (maxValue_ == minValue_) return 0;
    // Widened to 64 bits before the arithmetic: with a range of 100,000,000, done * 100 would
    // overflow a 32-bit int. The division drops the fraction, so 199 of 200 gives 99.
    const std::int64_t done = static_cast<std::int64_t>(progress_) - minValue_;
    const std::int64_t range = static_cast<std::int64_t>(maxValue_) - minValue_;
    return static_cast<int>(done * 100 / range);
}

void TGauge::SetMaxValue(int value) {
    if (value == maxValue_) return;
    const int before = PercentDone();
    maxValue_ = value;
    progress_ = std::max(minValue_, std::min(progress_, maxValue_));
    RedrawIfChanged(before);
}

void TGauge::SetProgress(int value) {
    const int before = PercentDone();
    progress_ = std::max(minValue_, std::min(value, maxValue_));
    RedrawIfChanged(before);
}

void TGauge::RedrawIfChanged(int percentBefore) {
    if (PercentDone() == percentBefore) return;
    ++repaintCount_;
    repaint();
}

QSize TGauge::sizeHint() const { return {28, 421}; }

QFont TGauge::FaceThatFits(int room) const {
    QFont face = font();
    const QString widest = QStringLiteral("100%");
    const bool inPoints = face.pointSizeF() > 0;
    qreal size = inPoints ? face.pointSizeF() : face.pixelSize();
    const qreal smallest = inPoints ? 4 : 5;
    // Steps down by half a point or one pixel; at the smallest size the loop ends even if the text
    // is still too wide.
    while (QFontMetricsF(face).horizontalAdvance(widest) > room && size > smallest) {
        size = std::max(smallest, size - (inPoints ? 0.5 : 1));
        if (inPoints) {
            face.setPointSizeF(size);
        } else {
            face.setPixelSize(static_cast<int>(size));
        }
    }
    return face;
}

void TGauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect outer = rect();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outer.adjusted(0, 0, -1, -1));

    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const int percent = std::clamp(PercentDone(), 0, 100);
    const int filled = inner.height() * percent / 100;
    // QRect::bottom() is the last row inside, hence the + 1: an inner height of 419 at 50 percent
    // fills 209 rows, 211 to 419.
    const QRect bar(inner.left(), inner.bottom() - filled + 1, inner.width(), filled);
    painter.fillRect(inner, Qt::white);
    painter.fillRect(bar, Qt::black);

    // The text reads black on the empty part and white on the filled part.
    // A face too wide for the narrow bar is made smaller until "100%" fits
    // with two pixels to spare on either side.
    const QString text = QString::asprintf("%d%%", PercentDone());
    painter.setFont(FaceThatFits(inner.width() - 4));
    painter.setClipRect(inner);
    painter.setPen(Qt::black);
    painter.drawText(inner, Qt::AlignCenter, text);
    if (filled > 0) {
        painter.setClipRect(bar);
        painter.setPen(Qt::white);
        painter.drawText(inner, Qt::AlignCenter, text);
    }
}
