/*
 * Emits clicked when the left button is released inside the label.
 */
#include "t_image.h"

#include <QMouseEvent>

void TImage::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit clicked();
  }
  QLabel::mouseReleaseEvent(event);
}
