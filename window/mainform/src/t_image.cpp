#include "glossomat/mainform/t_image.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kSameScale = 0.01;

}  // namespace

void TImage::SetPictures(QList<QPixmap> pictures) {
  std::sort(pictures.begin(), pictures.end(), [](const QPixmap& a, const QPixmap& b) {
    return a.devicePixelRatio() < b.devicePixelRatio();
  });
  pictures_ = std::move(pictures);
  if (!pictures_.isEmpty()) setPixmap(pictures_.constFirst());
  update();
}

const QPixmap& TImage::PictureFor(qreal scale) const {
  for (const QPixmap& picture : pictures_)
    if (picture.devicePixelRatio() >= scale - kSameScale) return picture;
  return pictures_.constLast();
}

void TImage::paintEvent(QPaintEvent* event) {
  if (pictures_.isEmpty()) {
    QLabel::paintEvent(event);
    return;
  }
  const qreal scale = devicePixelRatioF();
  const QPixmap& picture = PictureFor(scale);
  QPainter painter(this);
  // A picture drawn for this scale is copied pixel for pixel (smoothing would
  // blur it where the widget starts between two pixels); only one drawn for
  // another scale is resized, and then smoothly.
  painter.setRenderHint(QPainter::SmoothPixmapTransform,
                        std::abs(picture.devicePixelRatio() - scale) >= kSameScale);
  painter.drawPixmap(QPoint(0, 0), picture);
}

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}
