/*
 * Draws one of three charts of a text analysis, chosen by kind_: bars of the most frequent words,
 * a rank and count plot on log axes, or a histogram of sentence lengths. The screen and the image
 * from Picture go through the same Draw, which writes the title, gets the plotting area from
 * PlotRect and hands over to the method for the kind. For the word bars, PlotRect first measures
 * the words to leave room for their slanted labels, and TopWordLayout then fits each label into
 * that room. Painting and TopWordLabels both use that layout, so the reported shapes follow the
 * drawn ones. The charts rely on the word list being ordered by count, highest first, since they
 * scale to the first count.
 */
#include "glossomat/detail/detail_chart.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

constexpr int kMargin = 8;
constexpr int kAxisRoom = 44;  // room for the numbers beside the axes
// PlotRect, TopWordLayout and DrawTopWords must agree on this limit: the room, the labels and the
// bars are worked out separately from it.
constexpr std::size_t kTopWords = 20;
constexpr double kLabelTurn = -60;  // degrees: words read upwards to their bar
// The share of a label's length that lies below the axis and to the left.
const double kLabelDrop = std::sin(60.0 * M_PI / 180.0);
const double kLabelLean = std::cos(60.0 * M_PI / 180.0);
const QColor kBarColour(70, 110, 170);
const QColor kLineColour(200, 80, 60);

// A round step for about `wanted` grid lines over [0, top].
double NiceStep(double top, int wanted) {
  const double raw = std::max(top, 1.0) / wanted;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (raw <= factor * power) return factor * power;
  }
  return 10 * power;
}

void DrawTitle(QPainter& painter, QRect area, const QString& title) {
  painter.drawText(area.adjusted(0, 0, 0, -(area.height() - painter.fontMetrics().height())),
                   Qt::AlignHCenter | Qt::AlignTop, title);
}

// A linear vertical axis from 0 to `top` with grid lines.
void DrawLinearAxis(QPainter& painter, QRect plot, double top) {
  // The heights below are divided by top, so it must be above zero.
  const double step = NiceStep(top, 5);
  painter.setPen(QColor(220, 220, 220));
  // Counted in whole steps, so that rounding cannot add or drop a line.
  for (int line = 0; line * step <= top + 1e-9; ++line) {
    const double value = line * step;
    // Cut to whole pixels just as the bars are, so a bar whose value lies on a grid line ends
    // level with it.
    const int y = plot.bottom() - static_cast<int>(value / top * plot.height());
    painter.setPen(QColor(225, 225, 225));
    painter.drawLine(plot.left(), y, plot.right(), y);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, y - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(value, 'g', 6));
  }
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

}  // namespace

TDetailChart::TDetailChart(Kind kind, QWidget* parent) : QWidget(parent), kind_(kind) {
  // PlotRect depends on this minimum too: its clamps need an inner area at least 88 high and 132
  // wide, and 320 by 220 leaves 304 by 204.
  setMinimumSize(320, 220);
  setAutoFillBackground(true);
  QPalette palette = this->palette();
  palette.setColor(QPalette::Window, Qt::white);
  setPalette(palette);
}

// Shares ownership, so the analysis lives as long as the chart shows it. A null pointer leaves
// just the title. The repaint is scheduled, not done at once.
void TDetailChart::SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis) {
  analysis_ = std::move(analysis);
  update();
}

QImage TDetailChart::Picture() const {
  // A chart on a tab not yet shown has no size of its own.
  QImage picture(size().expandedTo(minimumSize()), QImage::Format_RGB32);
  picture.fill(Qt::white);
  QPainter painter(&picture);
  // A painter on an image does not take the widget's font by itself, and TopWordLabels measures
  // with that font.
  painter.setFont(font());
  Draw(painter, picture.rect());
  return picture;
}

void TDetailChart::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  Draw(painter, rect());
}

void TDetailChart::Draw(QPainter& painter, QRect area) const {
  painter.setRenderHint(QPainter::Antialiasing);
  const QString titles[] = {QStringLiteral("Двадцать самых частых слов"),
                            QStringLiteral("Ранг и частота, лог. оси; линия f₁/ранг"),
                            QStringLiteral("Длина предложений, слов")};
  const QRect inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  painter.setPen(Qt::black);
  // The titles are picked by the numeric value of kind_, so their order must match that of the
  // enum.
  DrawTitle(painter, inner, titles[static_cast<int>(kind_)]);
  const QRect plot = PlotRect(area, QFontMetricsF(painter.font()));
  // The drawing methods below dereference analysis_ without a check and count on this line. The
  // title is already painted by then.
  if (!analysis_ || plot.width() < 20 || plot.height() < 20) return;
  switch (kind_) {
    case Kind::kTopWords:
      DrawTopWords(painter, area, plot);
      break;
    case Kind::kRankCount:
      DrawRankCount(painter, plot);
      break;
    case Kind::kSentenceLengths:
      DrawSentenceLengths(painter, plot);
      break;
  }
}

QRect TDetailChart::PlotRect(QRect area, const QFontMetricsF& metrics) const {
  const QRect inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
  const int titleHeight = static_cast<int>(std::ceil(metrics.height())) + 6;
  int left = kAxisRoom;
  int bottom = kAxisRoom;
  if (kind_ == Kind::kTopWords && analysis_) {
    // Room for the longest word turned under its bar, up to half the chart.
    double longest = 0;
    const std::size_t shown = std::min(analysis_->WordCount(), kTopWords);
    for (std::size_t i = 0; i < shown; ++i)
      longest = std::max(longest, metrics.horizontalAdvance(analysis_->WordText(i)));
    // A label's extent after the turn: its length and its height each add their share. A word 100
    // wide in a font 16 high needs about 86.6 + 8 + 8, or 103 pixels below the axis, and 50 + 16 +
    // 4 = 70 to the left. At the minimum size the room below is capped at 204 / 2 = 102, so such a
    // word may be shortened.
    const double drop = longest * kLabelDrop + metrics.height() * kLabelLean + 8;
    const double lean = longest * kLabelLean + metrics.height() + 4;
    bottom = std::clamp(static_cast<int>(std::ceil(drop)), kAxisRoom, inner.height() / 2);
    left = std::clamp(static_cast<int>(std::ceil(lean)), kAxisRoom, inner.width() / 3);
  }
  return inner.adjusted(left, titleHeight, 0, -bottom);
}

// Gives each label an anchor under its bar and a box in coordinates that start at the anchor. The
// box runs from -width to 0, so the word ends at the anchor, and turning it by kLabelTurn sends
// its beginning down and to the left.
QList<TDetailChart::Label> TDetailChart::TopWordLayout(QRect area, QRect plot,
                                                       const QFontMetricsF& metrics) const {
  QList<Label> labels;
  if (!analysis_) return labels;
  const std::size_t shown = std::min(analysis_->WordCount(), kTopWords);
  if (shown == 0) return labels;
  const double slot = static_cast<double>(plot.width()) / static_cast<double>(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    Label label;
    label.anchor =
        QPointF(plot.left() + slot * (static_cast<double>(i) + 0.5) + 4, plot.bottom() + 4);
    // What the room below the axis and to the left holds; a longer word (one
    // that would need more than half the chart) ends in an ellipsis.
    const double below =
        (area.bottom() - kMargin - label.anchor.y() - metrics.height() * kLabelLean) / kLabelDrop;
    const double beside = (label.anchor.x() - area.left() - metrics.height()) / kLabelLean;
    // The tighter of the two limits counts, less 2 pixels of slack. Without room the width is 0,
    // never negative.
    const double fits = std::max(0.0, std::min(below, beside) - 2);
    label.text = metrics.elidedText(analysis_->WordText(i), Qt::ElideRight, fits);
    const double width = metrics.horizontalAdvance(label.text) + 1;
    label.box = QRectF(-width, -metrics.height() / 2, width, metrics.height());
    labels.append(label);
  }
  return labels;
}

QList<QPolygonF> TDetailChart::TopWordLabels(QRect area) const {
  const QFontMetricsF metrics(font());
  QList<QPolygonF> shapes;
  for (const Label& label : TopWordLayout(area, PlotRect(area, metrics), metrics)) {
    // Moved first and turned second, as the painter is in DrawTopWords, so the box turns about its
    // anchor and not about the chart's corner.
    QTransform turn;
    turn.translate(label.anchor.x(), label.anchor.y());
    turn.rotate(kLabelTurn);
    shapes.append(turn.map(QPolygonF(label.box)));
  }
  return shapes;
}

void TDetailChart::DrawTopWords(QPainter& painter, QRect area, QRect plot) const {
  const DetailAnalysis& words = *analysis_;
  const std::size_t shown = std::min(words.WordCount(), kTopWords);
  if (shown == 0) return;
  // The first word has the highest count, so its bar fills the height of the plot.
  const double top = words.Count(0);
  DrawLinearAxis(painter, plot, top);
  const double slot = static_cast<double>(plot.width()) / static_cast<double>(shown);
  for (std::size_t i = 0; i < shown; ++i) {
    const int height = static_cast<int>(words.Count(i) / top * plot.height());
    // The bar takes the middle 70 percent of its slot: with 20 words over 400 pixels a slot is 20
    // wide, the bar 14, with 3 free on either side.
    const QRectF bar(plot.left() + slot * static_cast<double>(i) + slot * 0.15,
                     plot.bottom() - height, slot * 0.7, height);
    painter.fillRect(bar, kBarColour);
  }
  // Each word under its bar, turned so that long words fit, whole.
  painter.setPen(Qt::black);
  for (const Label& label : TopWordLayout(area, plot, QFontMetricsF(painter.font()))) {
    painter.save();
    painter.translate(label.anchor);
    painter.rotate(kLabelTurn);
    painter.drawText(label.box, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, label.text);
    painter.restore();
  }
}

void TDetailChart::DrawRankCount(QPainter& painter, QRect plot) const {
  const DetailAnalysis& words = *analysis_;
  const std::size_t ranks = words.WordCount();
  if (ranks == 0) return;
  // At least one decade on each axis. A single word, or counts that are all 1, has a logarithm of
  // 0, which point would divide by.
  const double maxLogRank = std::max(std::log10(static_cast<double>(ranks)), 1.0);
  const double maxLogCount = std::max(std::log10(static_cast<double>(words.Count(0))), 1.0);
  const auto point = [&](double rank, double count) {
    return QPointF(plot.left() + std::log10(rank) / maxLogRank * plot.width(),
                   plot.bottom() - std::log10(count) / maxLogCount * plot.height());
  };
  // Decades on both axes.
  for (int decade = 0; decade <= static_cast<int>(std::ceil(maxLogRank)); ++decade) {
    const double x = plot.left() + decade / maxLogRank * plot.width();
    // The rounded-up decade may lie outside: 5000 ranks give 3.7, so decade 4 falls past the edge.
    // The extra pixel is needed because QRect::right() is left + width - 1, and a last decade that
    // fits exactly lands one beyond it.
    if (x > plot.right() + 1) break;
    painter.setPen(QColor(225, 225, 225));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(x - 30, plot.bottom() + 4, 60, 16), Qt::AlignHCenter,
                     QString::number(std::pow(10.0, decade), 'g', 8));
  }
  for (int decade = 0; decade <= static_cast<int>(std::ceil(maxLogCount)); ++decade) {
    const double y = plot.bottom() - decade / maxLogCount * plot.height();
    if (y < plot.top() - 1) break;
    painter.setPen(QColor(225, 225, 225));
    painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, y - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                     QString::number(std::pow(10.0, decade), 'g', 8));
  }
  painter.drawLine(plot.bottomLeft(), plot.bottomRight());
  painter.drawLine(plot.bottomLeft(), plot.topLeft());
  painter.save();
  // The line may end below the axis: a top count of 50 over 1000 ranks ends at 0.05, whose
  // logarithm is negative. The 3 pixels of margin keep dots of radius 2 whole at the edges.
  painter.setClipRect(plot.adjusted(-3, -3, 3, 3));
  painter.setPen(QPen(kLineColour, 1.5));
  const double first = words.Count(0);
  // On two log axes first / rank is a straight line, so its two ends are enough.
  painter.drawLine(point(1, first),
                   point(static_cast<double>(ranks), first / static_cast<double>(ranks)));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBarColour);
  // One dot per rank is too many to see; one per pixel column is enough.
  double lastX = -1;
  for (std::size_t i = 0; i < ranks; ++i) {
    const QPointF at = point(static_cast<double>(i + 1), words.Count(i));
    // Ranks crowd together to the right, so a dot less than a pixel from the last drawn one is
    // skipped. The last rank is drawn regardless, so that the plot shows where the list ends.
    if (at.x() - lastX < 1 && i + 1 != ranks) continue;
    lastX = at.x();
    painter.drawEllipse(at, 2, 2);
  }
  painter.restore();
}

void TDetailChart::DrawSentenceLengths(QPainter& painter, QRect plot) const {
  const auto& lengths = analysis_->sentenceLengths;
  if (lengths.empty()) return;
  // One bar per length up to the longest, or bins of several lengths.
  const int longest = *std::max_element(lengths.begin(), lengths.end());
  // Rounded up so that there are at most 61 bins: a longest sentence of 60 words gives bins of 1,
  // one of 61 gives bins of 2, and one of 150 gives bins of 3 and 150 / 3 + 1 = 51 of them. The
  // extra bin holds the longest length itself. Lengths must not be negative, as they become
  // indexes.
  const int binWidth = std::max(1, (longest + 59) / 60);
  std::vector<int> bins(static_cast<std::size_t>(longest / binWidth + 1));
  for (const std::int32_t length : lengths) ++bins[static_cast<std::size_t>(length / binWidth)];
  const double top = *std::max_element(bins.begin(), bins.end());
  DrawLinearAxis(painter, plot, top);
  const double slot = static_cast<double>(plot.width()) / static_cast<double>(bins.size());
  for (std::size_t i = 0; i < bins.size(); ++i) {
    const int height = static_cast<int>(bins[i] / top * plot.height());
    // One pixel is left between bars, but a bar stays at least a pixel wide when the slots are
    // narrow.
    painter.fillRect(QRectF(plot.left() + slot * static_cast<double>(i), plot.bottom() - height,
                            std::max(slot - 1, 1.0), height),
                     kBarColour);
  }
  // Lengths along the bottom, about every 60 pixels.
  const int labelEvery = std::max(1, static_cast<int>(60 / slot));
  painter.setPen(Qt::black);
  for (std::size_t i = 0; i < bins.size(); i += static_cast<std::size_t>(labelEvery)) {
    const double x = plot.left() + slot * (static_cast<double>(i) + 0.5);
    // The number is the smallest length in the bin. With 51 bins of 3 over 600 pixels, every fifth
    // bin is labelled: 0, 15, 30 and so on.
    painter.drawText(QRectF(x - 30, plot.bottom() + 4, 60, 16), Qt::AlignHCenter,
                     QString::number(static_cast<int>(i) * binWidth));
  }
}
