#include "analysis_progress.h"

#include <QCoreApplication>

#include "t_gauge.h"

AnalysisProgress::AnalysisProgress(TGauge* gauge) : gauge_(gauge) {
  sinceEvents_.start();
}

void AnalysisProgress::operator()(int percent) {
  if (percent != shownPercent_) {
    shownPercent_ = percent;
    gauge_->SetProgress(percent);
    ProcessEvents();
    return;
  }
  // Between changes of the percentage, look at the clock now and then so that
  // a slow stretch still lets the window answer about once a frame.
  if (++callsSinceClockRead_ < kCallsBetweenClockReads) return;
  callsSinceClockRead_ = 0;
  LetWindowAnswer();
}

void AnalysisProgress::LetWindowAnswer() {
  if (sinceEvents_.elapsed() >= kFrameMilliseconds) ProcessEvents();
}

void AnalysisProgress::ProcessEvents() {
  QCoreApplication::processEvents();
  sinceEvents_.restart();
  callsSinceClockRead_ = 0;
}
