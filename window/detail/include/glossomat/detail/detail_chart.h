// The «Подробный анализ» window's charts, drawn with QPainter: the twenty
// most frequent words as bars, rank against count on log-log axes with the
// line count₁ / rank, and the histogram of sentence lengths.
#pragma once

#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QWidget>
#include <memory>

#include "glossomat/detail/detail_analysis.h"

class QFontMetricsF;

class TDetailChart : public QWidget {
  Q_OBJECT

 public:
  enum class Kind { kTopWords, kRankCount, kSentenceLengths };

  TDetailChart(Kind kind, QWidget* parent = nullptr);
  void SetAnalysis(std::shared_ptr<const DetailAnalysis> analysis);
  // The chart as a picture of the widget's size, for the clipboard.
  QImage Picture() const;
  // Where the top words' labels lie when the chart is drawn into `area`,
  // turned as they are drawn: each lies whole inside it.
  QList<QPolygonF> TopWordLabels(QRect area) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Label {
    QString text;
    QPointF anchor;  // the end of the text, under its bar
    QRectF box;      // the text's box about the anchor, before the turn
  };
  // The plot's rectangle within `area`, with room below and to the left for
  // the longest label of the top words.
  QRect PlotRect(QRect area, const QFontMetricsF& metrics) const;
  QList<Label> TopWordLayout(QRect area, QRect plot, const QFontMetricsF& metrics) const;
  void Draw(QPainter& painter, QRect area) const;
  void DrawTopWords(QPainter& painter, QRect area, QRect plot) const;
  void DrawRankCount(QPainter& painter, QRect plot) const;
  void DrawSentenceLengths(QPainter& painter, QRect plot) const;

  Kind kind_;
  std::shared_ptr<const DetailAnalysis> analysis_;
};
