/*
 * Chooses the figure labels' font by measurement. Each face and size is tried against the longest
 * texts, split into two columns, and the first font that fits both rooms is returned.
 */
#include "figure_label_font.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>

#include "glossomat/engine/figure_labels.h"

namespace {

constexpr int kLabelsPerColumn = 7;
// 8 points are 8 * 96 / 72 = 10.67 pixels, rounded to 11.
constexpr int kPreferredPixelSize = 11;  // Tahoma 8 pt at 96 dots per inch
constexpr int kSmallestPixelSize = 8;
const QString kLargestFigure = QStringLiteral("9999999");

int WidestText(const QFontMetrics& metrics, const QStringList& texts) {
  int widest = 0;
  for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
  return widest;
}

}  // namespace

QStringList LongestFigureLabelTexts() {
  QStringList texts;
  for (const glossomat::FigureField& figure : glossomat::kFigureFields) {
    texts.append(QString::fromStdU16String(std::u16string(figure.prefix)) + kLargestFigure);
  }
  return texts;
}

bool FigureLabelsFit(const QFont& font, FigureLabelRooms rooms) {
  const QStringList texts = LongestFigureLabelTexts();
  const QFontMetrics metrics(font);
  // The texts come left column first: indexes 0 to 6 are measured against the left room, the rest
  // against the right. A text exactly as wide as its room fits.
  return WidestText(metrics, texts.mid(0, kLabelsPerColumn)) <= rooms.leftColumn &&
         WidestText(metrics, texts.mid(kLabelsPerColumn)) <= rooms.rightColumn;
}

QFont FigureLabelFont(const QFont& windowFont, FigureLabelRooms rooms) {
  const QStringList faces = {QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans Narrow"),
                             QStringLiteral("DejaVu Sans Condensed"), windowFont.family()};
  // Size is the outer loop, so a narrower face at 11 pixels wins over Tahoma at 10.
  for (int pixelSize = kPreferredPixelSize; pixelSize >= kSmallestPixelSize; --pixelSize) {
    for (const QString& face : faces) {
      QFont font(windowFont);
      font.setFamilies({face});
      font.setPixelSize(pixelSize);
      // A missing face is silently replaced; only the face asked for counts.
      if (QFontInfo(font).family().compare(face, Qt::CaseInsensitive) != 0) continue;
      if (FigureLabelsFit(font, rooms)) return font;
    }
  }
  // Reached when no installed face fits even at 8 pixels, so the result carries no promise of
  // fitting.
  QFont fallback(windowFont);
  fallback.setPixelSize(kSmallestPixelSize);
  return fallback;
}
