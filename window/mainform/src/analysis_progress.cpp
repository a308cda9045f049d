/*
 * Moves the gauge and handles pending events, at once or after a frame's time.
 */
#include "analysis_progress.h"

#include <QCoreApplication>

#include "glossomat/mainform/t_gauge.h"

AnalysisProgress::AnalysisProgress(TGauge* gauge) : gauge_(gauge) {
  sinceEvents_.start();
}

void AnalysisProgress::operator()(int percent) {
  gauge_->SetProgress(percent);
  ProcessEvents();
}

void AnalysisProgress::LetWindowAnswer() {
  if (sinceEvents_.elapsed() >= kFrameMilliseconds) ProcessEvents();
}

void AnalysisProgress::ProcessEvents() {
  QCoreApplication::processEvents();
  // Restarted afterwards, so time spent on events doesn't count.
  sinceEvents_.restart();
}
