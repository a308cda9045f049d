#include "scroll_corner.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QWidget>

namespace {

constexpr int kOutlineDarker = 140;  // the scroll bars' outline, as Qt's Fusion style draws it
constexpr int kOutlineAlpha = 180;

class ScrollCorner : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent* /*event*/) override {
    // No fill: the scroll area's own background shows through, and so does its
    // frame where this square, rounded out to whole pixels, reaches over it.
    QPainter painter(this);
    QColor outline = palette().color(QPalette::Window).darker(kOutlineDarker);
    outline.setAlpha(kOutlineAlpha);
    QPen pen(outline, 0);  // one device pixel at any scale
    painter.setPen(pen);
    // Through the middle of the first row and column of device pixels.
    const qreal half = 0.5 / devicePixelRatioF();
    painter.drawLine(QPointF(0, half), QPointF(width(), half));
    painter.drawLine(QPointF(half, 0), QPointF(half, height()));
  }
};

}  // namespace

void SetWholePixelScrollCorner(QAbstractScrollArea* area) {
  area->setCornerWidget(new ScrollCorner(area));
}
