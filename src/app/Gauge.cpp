#include "Gauge.h"

#include <QPainter>
#include <algorithm>
#include <cstdint>

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int TGauge::PercentDone() const noexcept {
    if (maxValue_ == minValue_) return 0;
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

void TGauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect outer = rect();
    painter.setPen(Qt::black);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(outer.adjusted(0, 0, -1, -1));

    const QRect inner = outer.adjusted(1, 1, -1, -1);
    const int percent = std::clamp(PercentDone(), 0, 100);
    const int filled = inner.height() * percent / 100;
    const QRect bar(inner.left(), inner.bottom() - filled + 1, inner.width(), filled);
    painter.fillRect(inner, Qt::white);
    painter.fillRect(bar, Qt::black);

    // The text reads black on the empty part and white on the filled part.
    const QString text = QString::asprintf("%d%%", PercentDone());
    painter.setClipRect(inner);
    painter.setPen(Qt::black);
    painter.drawText(inner, Qt::AlignCenter, text);
    if (filled > 0) {
        painter.setClipRect(bar);
        painter.setPen(Qt::white);
        painter.drawText(inner, Qt::AlignCenter, text);
    }
}
