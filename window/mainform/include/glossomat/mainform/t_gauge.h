// A horizontal progress gauge: silver fill on white inside a one-pixel black
// border, with the value centred as "N%", drawn black over the white part and
// dark grey over the fill, as if inverted against what lies under it.
#pragma once

#include <QWidget>

class TGauge : public QWidget {
  Q_OBJECT

 public:
  static constexpr QRgb kBorderColor = 0xFF000000;
  static constexpr QRgb kBackColor = 0xFFFFFFFF;
  static constexpr QRgb kFillColor = 0xFFC0C0C0;     // silver
  static constexpr QRgb kTextOverBack = 0xFF000000;  // black
  static constexpr QRgb kTextOverFill = 0xFF3F3F3F;  // silver inverted

  explicit TGauge(QWidget* parent = nullptr);

  int Progress() const { return progress_; }
  // Sets the value, 0..100; repaints only when it changes.
  void SetProgress(int percent);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int progress_ = 0;
};
