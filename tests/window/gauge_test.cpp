#include <gtest/gtest.h>

#include <QImage>

#include "glossomat/mainform/t_gauge.h"

namespace {

QImage Painted(int percent) {
  TGauge gauge;
  gauge.resize(639, 100);
  gauge.SetProgress(percent);
  return gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether some pixel of the given colour lies in the columns [from, to).
bool HasColourIn(const QImage& image, QRgb colour, int from, int to) {
  for (int y = 1; y < image.height() - 1; ++y) {
    for (int x = from; x < to; ++x) {
      if (image.pixel(x, y) == colour) return true;
    }
  }
  return false;
}

TEST(Gauge, FillBorderAndInvertedValue) {
  struct Case {
    int percent;
    int fillEnd;  // first column after the silver fill
  };
  for (const Case c : {Case{0, 1}, Case{50, 1 + 637 / 2}, Case{100, 638}}) {
    SCOPED_TRACE(c.percent);
    const QImage image = Painted(c.percent);
    EXPECT_EQ(image.pixel(0, 50), TGauge::kBorderColor);
    EXPECT_EQ(image.pixel(638, 50), TGauge::kBorderColor);
    EXPECT_EQ(image.pixel(300, 0), TGauge::kBorderColor);
    EXPECT_EQ(image.pixel(300, 99), TGauge::kBorderColor);
    if (c.fillEnd > 1) {
      EXPECT_EQ(image.pixel(c.fillEnd - 1, 5), TGauge::kFillColor);
    }
    if (c.fillEnd < 638) {
      EXPECT_EQ(image.pixel(c.fillEnd, 5), TGauge::kBackColor);
    }
  }
  // The value is centred: black text over white at 0%, dark grey over silver at 100%,
  // and at 50% the text straddles both parts.
  EXPECT_TRUE(HasColourIn(Painted(0), TGauge::kTextOverBack, 280, 360));
  EXPECT_FALSE(HasColourIn(Painted(0), TGauge::kTextOverFill, 1, 638));
  EXPECT_TRUE(HasColourIn(Painted(100), TGauge::kTextOverFill, 280, 360));
  EXPECT_FALSE(HasColourIn(Painted(100), TGauge::kTextOverBack, 1, 638));
  const QImage half = Painted(50);
  EXPECT_TRUE(HasColourIn(half, TGauge::kTextOverFill, 280, 1 + 637 / 2));
  EXPECT_TRUE(HasColourIn(half, TGauge::kTextOverBack, 1 + 637 / 2, 360));
  EXPECT_FALSE(HasColourIn(half, TGauge::kTextOverBack, 1, 1 + 637 / 2));
}

}  // namespace
