/*
 * Draws a progress bar with its percentage in the middle, the digits changing colour where the
 * filled part reaches them. SetProgress stores the value and asks for a repaint, and paintEvent
 * works out the whole picture from it.
 */
#include "glossomat/mainform/t_gauge.h"

#include <QPainter>

TGauge::TGauge(QWidget* parent) : QWidget(parent) {}

void TGauge::SetProgress(int percent) {
  percent = std::clamp(percent, 0, 100);
  if (percent == progress_) return;
  progress_ = percent;
  update();
}

void TGauge::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect inside = rect().adjusted(1, 1, -1, -1);
  // Rounds down: a gauge 639 wide is 637 inside its border, so 50% fills 318 pixels and leaves
  // 319.
  const int fillWidth = inside.width() * progress_ / 100;
  const QRect fill(inside.topLeft(), QSize(fillWidth, inside.height()));
  const QRect back(inside.left() + fillWidth, inside.top(), inside.width() - fillWidth,
                   inside.height());

  painter.fillRect(rect(), QColor::fromRgb(kBorderColor));
  painter.fillRect(back, QColor::fromRgb(kBackColor));
  painter.fillRect(fill, QColor::fromRgb(kFillColor));

  const QString label = QString::number(progress_) + u'%';
  // Crisp glyphs: every text pixel is exactly one of the two text colours.
  QFont crisp = font();
  crisp.setStyleStrategy(QFont::NoAntialias);
  painter.setFont(crisp);
  // The same label is drawn twice in one place, each time clipped to one part.
  painter.setClipRect(back);
  painter.setPen(QColor::fromRgb(kTextOverBack));
  painter.drawText(inside, Qt::AlignCenter, label);
  painter.setClipRect(fill);
  painter.setPen(QColor::fromRgb(kTextOverFill));
  painter.drawText(inside, Qt::AlignCenter, label);
}
