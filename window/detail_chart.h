// The «Подробный анализ» window's charts, drawn with QPainter: the twenty
// most frequent words as bars, rank against count on log-log axes with the
// line count₁ / rank, and the histogram of sentence lengths.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

#include "detail_analysis.h"

class TDetailChart : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kTopWords, kRankCount, kSentenceLengths };

  TDetailChart(Kind kind, QWidget* parent = nullptr);
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  // The chart as a picture of the widget's size, for the clipboard.
  QImage Picture() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void Draw(QPainter& painter, QRect area) const;
  void DrawTopWords(QPainter& painter, QRect plot) const;
  void DrawRankCount(QPainter& painter, QRect plot) const;
  void DrawSentenceLengths(QPainter& painter, QRect plot) const;

  Kind kind_;
  std::shared_ptr<const DetailAnalysis> analysis_;
};
