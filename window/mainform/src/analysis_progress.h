// The progress hook of an analysis: moves the gauge and lets the window
// handle pending events. The engine calls it once for each new percentage,
// on the window's thread, while the analysis may go on on other threads.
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
  static constexpr qint64 kFrameMilliseconds = 16;

  void ProcessEvents();

  TGauge* gauge_;
  QElapsedTimer sinceEvents_;
};
