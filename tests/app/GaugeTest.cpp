/*
 * Drives a TGauge through its setters and checks the range, progress, truncated percentage,
 * repaint count and painted pixels that result. The range rules run from a table: a GaugeCase
 * lists GaugeStep calls, replayed in order on a new gauge, and the values expected once the last
 * has run. Repaints are judged by RepaintCount(), while the painting tests grab the widget into an
 * image and read single pixels at a fixed size of 28 by 102.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <climits>
#include <vector>

#include "Gauge.h"
#include "UnderWine.h"

namespace {

struct GaugeStep {
    enum Kind { Max, Progress } kind;
    int value;
};

// The three numbers are the state after the last step, so values in between go unchecked.
struct GaugeCase {
    const char* name;
    std::vector<GaugeStep> steps;
    int maxValue;
    int progress;
    int percent;
};

TEST(Gauge, StartsAtZeroOfHundred) {
    const TGauge gauge;
    EXPECT_EQ(gauge.MinValue(), 0);
    EXPECT_EQ(gauge.MaxValue(), 100);
    EXPECT_EQ(gauge.Progress(), 0);
    EXPECT_EQ(gauge.PercentDone(), 0);
}

TEST(Gauge, KeepsProgressInRangeAndTruncatesThePercentage) {
    using S = GaugeStep;
    // Order matters within a case: lowering the maximum to 2 must come after progress has reached
    // 3 to show that progress is pulled down with it. In the last case, multiplying progress by
    // 100 in int would overflow; the exact share is just under 100%, so truncation gives 99.
    const std::vector<GaugeCase> cases = {
        {"empty range shows 0%", {{S::Max, 0}}, 0, 0, 0},
        {"2 of 3 is 66%", {{S::Max, 3}, {S::Progress, 2}}, 3, 2, 66},
        {"5 is clamped to a maximum of 3", {{S::Max, 3}, {S::Progress, 5}}, 3, 3, 100},
        {"below the minimum becomes the minimum", {{S::Progress, 40}, {S::Progress, -4}}, 100, 0, 0},
        {"a lower maximum lowers Progress", {{S::Max, 3}, {S::Progress, 3}, {S::Max, 2}}, 2, 2, 100},
        {"a higher maximum keeps Progress", {{S::Progress, 50}, {S::Max, 200}}, 200, 50, 25},
        {"no overflow near the int limit", {{S::Max, INT_MAX}, {S::Progress, INT_MAX - 1}}, INT_MAX, INT_MAX - 1, 99},
    };
    for (const GaugeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new gauge per case starts at 0 of 100; the cases that set no maximum first rely on
        // that 100.
        TGauge gauge;
        for (const GaugeStep& step : c.steps) {
            if (step.kind == GaugeStep::Max) {
                gauge.SetMaxValue(step.value);
            } else {
                gauge.SetProgress(step.value);
            }
        }
        EXPECT_EQ(gauge.MaxValue(), c.maxValue);
        EXPECT_EQ(gauge.Progress(), c.progress);
        EXPECT_EQ(gauge.PercentDone(), c.percent);
    }
}

TEST(Gauge, RedrawsOnlyWhenTheWholePercentageChanges) {
    TGauge gauge;
    gauge.SetMaxValue(1000);
    EXPECT_EQ(gauge.RepaintCount(), 0);  // still 0%
    for (int p = 1; p <= 9; ++p) gauge.SetProgress(p);
    EXPECT_EQ(gauge.RepaintCount(), 0);  // 0.1% .. 0.9% all show 0%
    gauge.SetProgress(10);
    EXPECT_EQ(gauge.RepaintCount(), 1);
    gauge.SetProgress(10);
    // 19 of 1000 is 1.9%, still shown as 1%.
    gauge.SetProgress(19);
    EXPECT_EQ(gauge.RepaintCount(), 1);
}

TEST(Gauge, AWalkOverAMillionLinesRedrawsOncePerCent) {
    TGauge gauge;
    const int lines = 1'000'000;
    gauge.SetMaxValue(lines);
    // Read after the maximum is set, so the difference counts the walk alone: one repaint at each
    // multiple of 10,000, the last at 1,000,000.
    const int before = gauge.RepaintCount();
    for (int i = 0; i <= lines; ++i) gauge.SetProgress(i);
    EXPECT_EQ(gauge.RepaintCount() - before, 100);
    EXPECT_EQ(gauge.PercentDone(), 100);
}

TEST(Gauge, FillsFromTheBottomInBlackOnWhite) {
    TGauge gauge;
    gauge.resize(28, 102);  // 100 pixels inside the border
    gauge.SetProgress(30);
    const QImage image = gauge.grab().toImage();
    const int x = 3;  // off the centred text
    EXPECT_EQ(QColor(image.pixel(x, 0)), QColor(Qt::black));      // border
    EXPECT_EQ(QColor(image.pixel(x, 100)), QColor(Qt::black));    // bottom of the bar
    EXPECT_EQ(QColor(image.pixel(x, 72)), QColor(Qt::black));     // 30 rows filled: 71..100
    EXPECT_EQ(QColor(image.pixel(x, 70)), QColor(Qt::white));     // empty above
    EXPECT_EQ(QColor(image.pixel(x, 5)), QColor(Qt::white));
}

// However large the face, "100%" stays inside the narrow bar: the
// columns next to the border hold no pixel of the white text, and the text
// is there (antialiased: light pixels).
TEST(Gauge, ThePercentageFitsTheBarAtAnyFontSize) {
    KKM_SKIP_UNDER_WINE("the faces and metrics of a Windows desktop are not Wine's");
    for (const qreal points : {8.0, 12.0, 16.0}) {
        SCOPED_TRACE(points);
        TGauge gauge;
        QFont face = gauge.font();
        face.setPointSizeF(points);
        gauge.setFont(face);
        gauge.resize(28, 102);
        gauge.SetProgress(100);  // black all over, the text white
        const QImage image = gauge.grab().toImage();
        int light = 0;
        // Rows 1 to 100 and columns 1 to 26 lie inside the one-pixel border.
        for (int y = 1; y <= 100; ++y) {
            EXPECT_EQ(QColor(image.pixel(1, y)), QColor(Qt::black)) << y;
            EXPECT_EQ(QColor(image.pixel(26, y)), QColor(Qt::black)) << y;
            for (int x = 2; x <= 25; ++x) light += QColor(image.pixel(x, y)).lightness() > 128 ? 1 : 0;
        }
        // Without this, a gauge that drew no text at all would pass the column checks.
        EXPECT_GT(light, 10);
    }
}

}  // namespace
