// Gauge1: a vertical progress bar in the manner of the classic bar gauge.
#pragma once

#include <QWidget>

// A bar with integer MinValue, MaxValue and Progress. Progress is always kept
// within MinValue..MaxValue. The bar shows the whole percentage
//     P = (Progress - MinValue) * 100 / (MaxValue - MinValue)   (0 when the range is empty)
// as "P%" centred, filling its inner area from the bottom in black on white
// inside a single-line border.
//
// The picture depends on P alone, so the gauge redraws at once (repaint())
// when P changes and never otherwise: a run that walks Progress from
// MinValue to MaxValue redraws it at most 101 times, whatever the range.
class TGauge : public QWidget {
    Q_OBJECT

public:
    explicit TGauge(QWidget* parent = nullptr);

    int MinValue() const noexcept { return minValue_; }
    int MaxValue() const noexcept { return maxValue_; }
    int Progress() const noexcept { return progress_; }
    int PercentDone() const noexcept;

    // A new maximum lowers a larger Progress to it.
    void SetMaxValue(int value);
    // Brought into MinValue..MaxValue and stored.
    void SetProgress(int value);

    // How many times the gauge has asked to be redrawn since it was made.
    int RepaintCount() const noexcept { return repaintCount_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void RedrawIfChanged(int percentBefore);
    // The gauge's face, or a smaller one where "100%" would need more than
    // `room` pixels.
    QFont FaceThatFits(int room) const;

    int minValue_ = 0;
    int maxValue_ = 100;
    int progress_ = 0;
    int repaintCount_ = 0;
};
