// The window's icon: the program's images at each rendered size, built into
// the program, so the title bar and the task bar show it on any system.
#include <gtest/gtest.h>

#include <QIcon>
#include <QImage>
#include <QSize>

#include "ProgramIcon.h"
#include "Unit1.h"

namespace {

TEST(ProgramIcon, HoldsTheRenderedSizesAndTheWindowShowsIt) {
    const QIcon icon = kkm::ProgramIcon();
    ASSERT_FALSE(icon.isNull());
    const QList<QSize> sizes = icon.availableSizes();
    for (const int side : {16, 24, 32, 48, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }

    // Each size is its own image, drawn (the receipt's paper is opaque at
    // the middle) and clear at the corners, not one image scaled.
    for (const int side : {16, 32, 256}) {
        const QImage image = icon.pixmap(QSize(side, side)).toImage();
        ASSERT_EQ(image.size(), QSize(side, side)) << side;
        EXPECT_EQ(qAlpha(image.pixel(side / 2, side / 2)), 255) << side;
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << side;
    }

    const TForm1 form;
    EXPECT_EQ(form.windowIcon().availableSizes(), sizes);
}

}  // namespace
