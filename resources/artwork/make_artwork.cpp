// Draws the banner for screens of scale 1, 1.5 and 2, the application icon
// in every size a desktop asks for (each size drawn, none scaled) and the
// same icon as SVG. Run it after changing the artwork and commit what it
// writes:
//   make_artwork OUTPUT_FOLDER
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <cmath>
#include <cstdio>

namespace {

// kDeep and kCalm are the two ends of both gradients: the banner runs from kDeep to kCalm, the
// icon's tile the other way.
const QColor kDeep(0x23, 0x3D, 0x52);
const QColor kCalm(0x3A, 0x6B, 0x8A);
// Marks the first, tallest bar wherever bars are drawn, and the strip along the banner's foot.
const QColor kAccent(0xE8, 0xB8, 0x6B);
const QColor kPaper(0xF4, 0xF1, 0xEA);

constexpr int kBannerWidth = 670;
constexpr int kBannerHeight = 103;
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 72, 96, 128, 256};

// Word-frequency bars, tallest first: the product's idea in one picture.
QList<QRectF> Bars(QRectF area, int count) {
  // A bar is two gaps wide, so `count` bars and the gaps between them make 3 * count - 1 gaps.
  // Four bars in a width of 44 have gaps of 4 and are 8 wide.
  const double gap = area.width() / (count * 3.0 - 1.0);
  const double width = gap * 2.0;
  QList<QRectF> bars;
  for (int i = 0; i < count; ++i) {
    // Heights fall in equal steps and never reach zero: four bars in a height of 50 are 50, 40, 30
    // and 20 high. As y grows downwards, taking the height from the bottom edge stands them on one
    // line.
    const double height = area.height() * (1.0 - 0.8 * i / count);
    bars.append(QRectF(area.left() + i * (width + gap), area.bottom() - height, width, height));
  }
  return bars;
}

// `snap`: edges on whole pixels, so that small sizes stay sharp.
void DrawBars(QPainter& painter, QRectF area, int count, const QColor& color, bool snap = false) {
  const QList<QRectF> bars = Bars(area, count);
  for (qsizetype i = 0; i < bars.size(); ++i) {
    const QRectF bar = snap ? QRectF(bars[i].toRect()) : bars[i];
    // `color` applies from the second bar on.
    painter.fillRect(bar, i == 0 ? kAccent : color);
  }
}

// The banner drawn for a screen of the given scale: 670 x 103 points, of
// which the window shows rows 9 to 100 and the first 658 columns.
QImage Banner(double scale) {
  // Rounded up, so that a part of a pixel gets a whole one: at scale 1.5 the height of 154.5
  // becomes 155.
  QImage image(static_cast<int>(std::ceil(kBannerWidth * scale)),
               static_cast<int>(std::ceil(kBannerHeight * scale)), QImage::Format_RGB888);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  // From here on everything is placed in points, whatever the scale.
  painter.scale(scale, scale);
  QLinearGradient sky(0, 0, 670, 103);
  sky.setColorAt(0, kDeep);
  sky.setColorAt(1, kCalm);
  // One point beyond the foot, because at scale 1.5 the last pixel row reaches past point 103.
  // Without it that row would be partly mixed with the image's unset memory.
  painter.fillRect(QRectF(0, 0, kBannerWidth, kBannerHeight + 1), sky);

  painter.setPen(Qt::NoPen);
  DrawBars(painter, QRectF(24, 30, 44, 50), 4, kPaper);

  // The font has to be installed where this runs; otherwise Qt takes another and the banner's
  // lettering changes.
  QFont title(QStringLiteral("DejaVu Sans"));
  // Set in pixels, so the size follows the painter's scale and not the screen's resolution: at
  // scale 2 the letters are drawn at 76.
  title.setPixelSize(38);
  title.setWeight(QFont::Bold);
  title.setLetterSpacing(QFont::PercentageSpacing, 102);
  painter.setFont(title);
  painter.setPen(kPaper);
  painter.drawText(QRectF(84, 22, 400, 48), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Glossomat"));

  QFont tagline(QStringLiteral("DejaVu Sans"));
  tagline.setPixelSize(14);
  painter.setFont(tagline);
  painter.setPen(QColor(0xC9, 0xD8, 0xE3));
  painter.drawText(QRectF(86, 68, 480, 22), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("статистика текста с одного взгляда"));

  painter.setPen(QPen(QColor(255, 255, 255, 40), 1));
  // Faint upright lines at x from 470 to 620, drawn first so that the bars below lie over them.
  for (int i = 0; i < 6; ++i) {
    const double x = 470 + i * 30;
    painter.drawLine(QPointF(x, 26), QPointF(x, 84));
  }
  painter.setPen(Qt::NoPen);
  DrawBars(painter, QRectF(478, 34, 160, 50), 10, QColor(255, 255, 255, 90));
  // Begins at row 100 and, like the background, goes one point past the foot to cover the last
  // pixel row.
  painter.fillRect(QRectF(0, 100, 670, kBannerHeight + 1 - 100), kAccent);
  return image;
}

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  // A new QImage's memory is not set, and the corners outside the rounded tile are never painted,
  // so they must be cleared here.
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  const double radius = size / 5.0;
  // Half a pixel in from each edge: at size 16 the tile reaches from 0.5 to 15.5.
  tile.addRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
  QLinearGradient fill(0, 0, size, size);
  fill.setColorAt(0, kCalm);
  fill.setColorAt(1, kDeep);
  painter.fillPath(tile, fill);
  // Rounded, so that the bars' area begins and ends on whole pixels: size 16 has a margin of 3 and
  // leaves 10 for the bars.
  const double margin = std::round(size / 5.0);
  painter.setPen(Qt::NoPen);
  DrawBars(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin), 3, kPaper,
           size <= 48);
  return image;
}

// Gives the form SVG reads, such as #3a6b8a for kCalm, without any transparency.
QString Hex(const QColor& color) {
  return color.name(QColor::HexRgb);
}

// The icon as a scalable picture: the same tile and bars as Icon(), on a
// 256-unit square.
QByteArray IconSvg() {
  constexpr double kSize = 256;
  // Not rounded, unlike in Icon(), as there are no pixels to fit: 51.2 here, 51 there.
  const double margin = kSize / 5.0;
  // Each arg() fills the lowest number still open, in all its places, so the order of the calls
  // must follow the numbers: the first one sets the width, the height and the viewBox together.
  QString svg = QStringLiteral(
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                    "viewBox=\"0 0 %1 %1\">\n"
                    "  <defs>\n"
                    "    <linearGradient id=\"tile\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"1\">\n"
                    "      <stop offset=\"0\" stop-color=\"%2\"/>\n"
                    "      <stop offset=\"1\" stop-color=\"%3\"/>\n"
                    "    </linearGradient>\n"
                    "  </defs>\n"
                    "  <rect x=\"0.5\" y=\"0.5\" width=\"%4\" height=\"%4\" rx=\"%5\" "
                    "fill=\"url(#tile)\"/>\n")
                    .arg(kSize)
                    .arg(Hex(kCalm), Hex(kDeep))
                    .arg(kSize - 1.0)
                    .arg(kSize / 5.0);
  const QList<QRectF> bars =
      Bars(QRectF(margin, margin, kSize - 2 * margin, kSize - 2 * margin), 3);
  for (qsizetype i = 0; i < bars.size(); ++i) {
    // Two fixed decimals, with a point in any locale. The first bar comes out at x 51.20, y 51.20,
    // 38.40 wide and 153.60 high.
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
               .arg(bars[i].x(), 0, 'f', 2)
               .arg(bars[i].y(), 0, 'f', 2)
               .arg(bars[i].width(), 0, 'f', 2)
               .arg(bars[i].height(), 0, 'f', 2)
               .arg(Hex(i == 0 ? kAccent : kPaper));
  }
  svg += QStringLiteral("</svg>\n");
  return svg.toUtf8();
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before the application object is made, which picks its platform then. With
  // "offscreen" no display is needed, while text can still be drawn.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  // Checked after QGuiApplication has taken out the options it knows, so only the program's own
  // arguments are counted.
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_artwork OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  // The folder must exist already, as saving does not create it.
  bool ok = Banner(1.0).save(out.filePath(QStringLiteral("banner.png")));
  // `ok` stands last, so that a picture is still drawn and saved after an earlier one failed.
  ok = Banner(1.5).save(out.filePath(QStringLiteral("banner@1.5x.png"))) && ok;
  ok = Banner(2.0).save(out.filePath(QStringLiteral("banner@2x.png"))) && ok;
  for (int size : kIconSizes) {
    ok = Icon(size).save(out.filePath(QStringLiteral("icon_%1.png").arg(size))) && ok;
  }
  QSaveFile svg(out.filePath(QStringLiteral("icon.svg")));
  // QSaveFile puts the new file in place only at commit(), so a failed write leaves an earlier
  // icon.svg as it was.
  ok = svg.open(QIODevice::WriteOnly) && svg.write(IconSvg()) >= 0 && svg.commit() && ok;
  return ok ? 0 : 1;
}
