// A picture control that reports clicks, for the banner. It holds the
// picture drawn for several screen scales and shows the one made for the
// screen it is on, so that no pixel is scaled up.
#pragma once

#include <QLabel>
#include <QList>
#include <QPixmap>

class TImage : public QLabel {
  Q_OBJECT

 public:
  explicit TImage(QWidget* parent = nullptr) : QLabel(parent) {}

  // The same picture at several scales, each pixmap's device pixel ratio
  // being its scale; drawn at the top-left corner, not stretched.
  void SetPictures(QList<QPixmap> pictures);
  // The picture shown on a screen of the given scale: the one drawn for it,
  // else the smallest drawn for a larger scale (scaled down), else the largest.
  const QPixmap& PictureFor(qreal scale) const;

 signals:
  void clicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QList<QPixmap> pictures_;  // by scale, smallest first
};
