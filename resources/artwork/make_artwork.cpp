// Draws the banner and the application icons. Run it after changing the
// artwork and commit the pictures it writes:
//   make_artwork OUTPUT_FOLDER
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {

const QColor kDeep(0x23, 0x3D, 0x52);
const QColor kCalm(0x3A, 0x6B, 0x8A);
const QColor kAccent(0xE8, 0xB8, 0x6B);
const QColor kPaper(0xF4, 0xF1, 0xEA);

// Word-frequency bars, tallest first: the product's idea in one picture.
void DrawBars(QPainter& painter, QRectF area, int count, const QColor& color) {
  const double gap = area.width() / (count * 3.0 - 1.0);
  const double width = gap * 2.0;
  for (int i = 0; i < count; ++i) {
    const double height = area.height() * (1.0 - 0.8 * i / count);
    const QRectF bar(area.left() + i * (width + gap), area.bottom() - height, width, height);
    painter.fillRect(bar, i == 0 ? kAccent : color);
  }
}

QImage Banner() {
  // 670 x 103, of which the window shows rows 9 to 100 and the first 658 columns.
  QImage image(670, 103, QImage::Format_RGB888);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QLinearGradient sky(0, 0, 670, 103);
  sky.setColorAt(0, kDeep);
  sky.setColorAt(1, kCalm);
  painter.fillRect(image.rect(), sky);

  painter.setPen(Qt::NoPen);
  DrawBars(painter, QRectF(24, 30, 44, 50), 4, kPaper);

  QFont title(QStringLiteral("DejaVu Sans"));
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
  for (int i = 0; i < 6; ++i) {
    const double x = 470 + i * 30;
    painter.drawLine(QPointF(x, 26), QPointF(x, 84));
  }
  painter.setPen(Qt::NoPen);
  DrawBars(painter, QRectF(478, 34, 160, 50), 10, QColor(255, 255, 255, 90));
  painter.fillRect(QRectF(0, 100, 670, 3), kAccent);
  return image;
}

QImage Icon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath tile;
  const double radius = size / 5.0;
  tile.addRoundedRect(QRectF(0.5, 0.5, size - 1.0, size - 1.0), radius, radius);
  QLinearGradient fill(0, 0, size, size);
  fill.setColorAt(0, kCalm);
  fill.setColorAt(1, kDeep);
  painter.fillPath(tile, fill);
  const double margin = size / 5.0;
  painter.setPen(Qt::NoPen);
  DrawBars(painter, QRectF(margin, margin, size - 2 * margin, size - 2 * margin), 3, kPaper);
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_artwork OUTPUT_FOLDER\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  bool ok = Banner().save(out.filePath(QStringLiteral("banner.png")));
  for (int size : {16, 24, 32, 48}) {
    ok = Icon(size).save(out.filePath(QStringLiteral("icon_%1.png").arg(size))) && ok;
  }
  return ok ? 0 : 1;
}
