// The progress hook of an analysis: moves the gauge and lets the window
// handle pending events, but only as often as the screen can show it. The
// engine calls it once per code unit, and handling events costs far more.
#pragma once

#include <QElapsedTimer>

class TGauge;

class AnalysisProgress {
 public:
  explicit AnalysisProgress(TGauge* gauge);

  void operator()(int percent);
  // Lets the window handle pending events if a frame's time has passed since
  // it last did; for work before the pass, such as copying the text.
  void LetWindowAnswer();

 private:
  static constexpr int kCallsBetweenClockReads = 4096;
  static constexpr qint64 kFrameMilliseconds = 16;

  void ProcessEvents();

  TGauge* gauge_;
  int shownPercent_ = -1;
  int callsSinceClockRead_ = 0;
  QElapsedTimer sinceEvents_;
};
