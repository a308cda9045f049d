// The banner and the icons are drawn for each scale and size they are shown
// at, so that the window system never scales them up.
#include <QIcon>
#include <QImage>

#include "form_fixture.h"
#include "glossomat/mainform/t_image.h"

namespace {

TEST_F(FormTest, BannerIsDrawnForEachScaleItIsShownAt) {
  auto* banner = Child<TImage>("Image1");
  const struct {
    qreal screenScale;
    qreal pictureScale;
  } cases[] = {{1.0, 1.0}, {1.25, 1.5}, {1.5, 1.5}, {1.75, 2.0}, {2.0, 2.0}, {3.0, 2.0}};
  for (const auto& c : cases) {
    const QPixmap& picture = banner->PictureFor(c.screenScale);
    EXPECT_EQ(picture.devicePixelRatio(), c.pictureScale) << c.screenScale;
    // 670 x 103 points, each point as many pixels as the scale says.
    EXPECT_EQ(picture.width(), qCeil(670 * c.pictureScale)) << c.screenScale;
    EXPECT_EQ(picture.height(), qCeil(103 * c.pictureScale)) << c.screenScale;
  }
}

TEST(Artwork, IconIsDrawnInEverySizeUpTo256) {
  for (const int size : {16, 24, 32, 48, 64, 72, 96, 128, 256}) {
    const QImage icon(QStringLiteral(":/glossomat/icon_%1.png").arg(size));
    EXPECT_EQ(icon.size(), QSize(size, size)) << size;
    EXPECT_TRUE(icon.hasAlphaChannel()) << size;
  }
}

}  // namespace
