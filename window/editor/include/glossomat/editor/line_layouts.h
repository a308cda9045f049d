// The editor's lines laid out for display, kept for painting and hit
// testing: only lines that are drawn or measured get a layout, a very long
// line only a window of it around the columns wanted. An edit forgets only
// the layouts of the lines it touched and renumbers those after them.
#pragma once

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "glossomat/textstore/text_store.h"

class QTextLayout;

namespace glossomat::editor {

// A line, or for a very long line a window of it, laid out for display.
struct LineLayout {
  qsizetype line;
  qsizetype from;  // the window within the line, in units
  qsizetype to;
  qreal x;  // where `from` is drawn, in content coordinates
  std::unique_ptr<QTextLayout> layout;
  quint64 lastUse;
  bool withPreedit;  // shows the input method's text at the caret
};

class LineLayouts {
 public:
  // Lines longer than this are laid out a window at a time: a window starts
  // on a chunk boundary one chunk before the column wanted and spans four
  // chunks, far more than a view shows.
  static constexpr qsizetype kLongLine = 4096;
  static constexpr qsizetype kChunk = 1024;
  static constexpr qsizetype kWindow = 4 * kChunk;

  // `caret` says where the caret is when a line is laid out, for the input
  // method's text shown there.
  LineLayouts(const textstore::TextStore& store, std::function<qsizetype()> caret);
  ~LineLayouts();

  // The font lines are drawn in and its average width, for estimates only.
  void SetFont(const QFont& font, qreal charWidth);
  qreal CharWidth() const { return charWidth_; }
  // The text an input method is composing, shown at the caret (empty when
  // none): the layouts that showed the old one, and the caret's line, go.
  void SetPreedit(const QString& preedit);
  const QString& Preedit() const { return preedit_; }

  // The line laid out whole, or for a long line the window of it at the
  // columns long lines are cut at, moved to hold the columns from `needFrom`
  // to `needTo` when `moveWindow`.
  const LineLayout& Of(qsizetype line, qsizetype needFrom, qsizetype needTo,
                       bool moveWindow = true);
  // Moves the columns long lines are cut at when a view from `viewColumn`
  // `viewColumns` wide leaves them.
  void FollowView(qsizetype viewColumn, qsizetype viewColumns);

  // Where a position is drawn across its line, in content coordinates, and
  // the position of a line nearest to such an x.
  qreal X(qsizetype position);
  qsizetype PositionAtX(qsizetype line, qreal x);

  // The store's lines `first` .. `last` (as numbered after the edit) hold
  // what an edit changed, and the text has `addedLines` more lines than
  // before (fewer when negative): the layouts of the changed lines go, those
  // after them are renumbered.
  void Edited(qsizetype first, qsizetype last, qsizetype addedLines);
  void ForgetLine(qsizetype line);
  void Clear();
  std::size_t Size() const { return layouts_.size(); }

  // The widest line laid out whole, in pixels; `onWider` hears when it grows.
  qreal WidestLine() const { return widestLine_; }
  void SetWidestLine(qreal width) { widestLine_ = width; }
  void OnWider(std::function<void()> onWider) { onWider_ = std::move(onWider); }

 private:
  QString DisplayText(qsizetype line, qsizetype from, qsizetype to) const;

  const textstore::TextStore& store_;
  std::function<qsizetype()> caret_;
  QFont font_;
  qreal charWidth_ = 1;
  QString preedit_;
  std::vector<LineLayout> layouts_;
  quint64 uses_ = 0;
  qsizetype windowColumn_ = 0;  // where long lines' windows start
  qreal widestLine_ = 0;
  std::function<void()> onWider_;
};

}  // namespace glossomat::editor
