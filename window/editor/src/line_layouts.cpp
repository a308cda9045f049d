/*
 * Lays out lines of the store on demand and caches the results, dropping the least recently used
 * when the cache is full. Of() is the centre: X() and PositionAtX() measure through it, and it
 * cuts long lines at the shared `windowColumn_`, which FollowView() also moves. Cached layouts do
 * not notice changes, so edits, fonts and input method text must be reported through the matching
 * calls. A reference from Of() holds only until the cache next changes.
 */
#include "glossomat/editor/line_layouts.h"

#include <QTextLayout>
#include <algorithm>

namespace glossomat::editor {

namespace {

// Laid-out lines kept for painting and hit testing: a few screenfuls.
constexpr std::size_t kLayoutsKept = 256;

std::size_t Unsigned(qsizetype value) {
  return static_cast<std::size_t>(value);
}
qsizetype Signed(std::size_t value) {
  return static_cast<qsizetype>(value);
}

// What the layout is given in place of a unit it would break a line at or
// draw as nothing; one for one, so that columns stay the same.
QChar Shown(QChar c) {
  // Control units map to their Unicode pictures by offset, so 0x1B shows as U+241B; a tab stays,
  // for the layout to space out.
  const char16_t unit = c.unicode();
  if (unit < 0x20 && unit != u'\t') return QChar(char16_t(0x2400 + unit));  // ␀ .. ␟
  if (unit == 0x7F) return QChar(u'\u2421');                                // ␡
  if (unit == 0x2028) return QChar(u'\u21B5');                              // ↵
  if (unit == 0x2029) return QChar(u'\u00B6');                              // ¶
  if (unit == 0xFDD0 || unit == 0xFDD1) return QChar(QChar::ReplacementCharacter);
  return c;
}

}  // namespace

LineLayouts::LineLayouts(const textstore::TextStore& store, std::function<qsizetype()> caret)
    : store_(store), caret_(std::move(caret)) {}

LineLayouts::~LineLayouts() = default;

// Both the layouts and their `x` depend on these values, so the cache is emptied. `charWidth` must
// not be zero, as PositionAtX() divides by it.
void LineLayouts::SetFont(const QFont& font, qreal charWidth) {
  font_ = font;
  charWidth_ = charWidth;
  Clear();
}

void LineLayouts::SetPreedit(const QString& preedit) {
  preedit_ = preedit;
  const auto caretLine = Signed(store_.LineOf(Unsigned(caret_())));
  // The caret's line has to go only when there is new text to show; when composing ends, dropping
  // the layouts marked `withPreedit` is enough.
  std::erase_if(layouts_, [&](const LineLayout& laidOut) {
    return laidOut.withPreedit || (!preedit.isEmpty() && laidOut.line == caretLine);
  });
}

QString LineLayouts::DisplayText(qsizetype line, qsizetype from, qsizetype to) const {
  QString text(to - from, Qt::Uninitialized);
  store_.CopyTo(store_.LineStart(Unsigned(line)) + Unsigned(from), Unsigned(to - from),
                reinterpret_cast<char16_t*>(text.data()));
  for (QChar& c : text) c = Shown(c);
  return text;
}

void LineLayouts::FollowView(qsizetype viewColumn, qsizetype viewColumns) {
  // A view of 100 columns from 5000 leaves a window at 0, so the windows move to 4096 - 1024 =
  // 3072 and span up to 7168, with room to scroll either way.
  if (viewColumn < windowColumn_ || viewColumn + viewColumns > windowColumn_ + kWindow)
    windowColumn_ = std::max<qsizetype>(0, viewColumn / kChunk * kChunk - kChunk);
}

const LineLayout& LineLayouts::Of(qsizetype line, qsizetype needFrom, qsizetype needTo,
                                  bool moveWindow) {
  const auto length = Signed(store_.LineLength(Unsigned(line)));
  const auto lineStart = Signed(store_.LineStart(Unsigned(line)));
  needFrom = std::clamp<qsizetype>(needFrom, 0, length);
  needTo = std::clamp<qsizetype>(needTo, needFrom, length);
  qsizetype from = 0;
  qsizetype to = length;
  if (length > kLongLine) {
    // A window never cuts a surrogate pair.
    const auto splitsPair = [&](qsizetype column) {
      return column > 0 && column < length &&
             QChar::isLowSurrogate(store_.At(Unsigned(lineStart + column))) &&
             QChar::isHighSurrogate(store_.At(Unsigned(lineStart + column - 1)));
    };
    // Every long line is cut at the same columns, so that the view's x of
    // a column stays put while the caret and the view move within them; the
    // columns move only for a column outside them.
    if (moveWindow && (needFrom < windowColumn_ || needTo > windowColumn_ + kWindow))
      windowColumn_ = std::max<qsizetype>(0, needFrom / kChunk * kChunk - kChunk);
    // With `moveWindow` off, a line may end before the shared column; the window is then empty and
    // lies at the line's end.
    from = std::min(windowColumn_, length);
    to = std::min(length, from + kWindow);
    // Widening outwards keeps the wanted columns inside; a window may thus hold up to two units
    // more than kWindow.
    if (splitsPair(from)) --from;
    if (splitsPair(to)) ++to;
  }
  // Line and `from` are enough as a key: `to` follows from them while the line's text is
  // unchanged.
  for (LineLayout& laidOut : layouts_) {
    if (laidOut.line == line && laidOut.from == from) {
      laidOut.lastUse = ++uses_;
      return laidOut;
    }
  }
  if (layouts_.size() >= kLayoutsKept) {
    const auto oldest = std::min_element(
        layouts_.begin(), layouts_.end(),
        [](const LineLayout& a, const LineLayout& b) { return a.lastUse < b.lastUse; });
    // This and the push_back below can move the elements, so a caller must be done with one layout
    // before it asks for another.
    layouts_.erase(oldest);
  }
  auto layout = std::make_unique<QTextLayout>(DisplayText(line, from, to), font_);
  QTextOption option;
  // Without wrapping one QTextLine holds the whole text, which is why createLine() is called once
  // and lineAt(0) serves everywhere.
  option.setWrapMode(QTextOption::NoWrap);
  option.setFlags(QTextOption::IncludeTrailingSpaces);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  // A caret on another line fails the test below as well: the next line starts at least two
  // columns past this one's end, because of the line break.
  const qsizetype caretColumn = caret_() - lineStart - from;
  if (!preedit_.isEmpty() && caretColumn >= 0 && caretColumn <= to - from)
    layout->setPreeditArea(static_cast<int>(caretColumn), preedit_);
  layout->beginLayout();
  QTextLine textLine = layout->createLine();
  if (textLine.isValid()) textLine.setPosition(QPointF(0, 0));
  layout->endLayout();
  // For a window that starts later in the line this is an estimate; X() and PositionAtX() both
  // build on it, so they agree with each other.
  const qreal x = static_cast<qreal>(from) * charWidth_;
  // Windows are left out, since their place across the line is only estimated.
  if (from == 0 && to == length) {
    const qreal width = textLine.isValid() ? textLine.naturalTextWidth() : 0;
    if (width > widestLine_) {
      widestLine_ = width;
      if (onWider_) onWider_();
    }
  }
  const bool withPreedit = layout->preeditAreaPosition() >= 0;
  layouts_.push_back({line, from, to, x, std::move(layout), ++uses_, withPreedit});
  return layouts_.back();
}

qreal LineLayouts::X(qsizetype position) {
  const std::size_t line = store_.LineOf(Unsigned(position));
  const qsizetype column = position - Signed(store_.LineStart(line));
  const LineLayout& laidOut = Of(Signed(line), column, column);
  const QTextLine textLine = laidOut.layout->lineAt(0);
  if (!textLine.isValid()) return laidOut.x;
  return laidOut.x + textLine.cursorToX(static_cast<int>(column - laidOut.from));
}

qsizetype LineLayouts::PositionAtX(qsizetype line, qreal x) {
  const auto length = Signed(store_.LineLength(Unsigned(line)));
  // The average width only chooses the window; the layout then finds the column. With a width of
  // 8, x = 40000 gives column 5000, and in a window from 3072 the layout is asked for 40000 -
  // 24576 = 15424.
  const qsizetype estimate =
      std::clamp<qsizetype>(static_cast<qsizetype>(x / charWidth_), 0, length);
  const LineLayout& laidOut = Of(line, estimate, estimate);
  const QTextLine textLine = laidOut.layout->lineAt(0);
  qsizetype column = laidOut.from;
  if (textLine.isValid()) column += textLine.xToCursor(x - laidOut.x);
  column = std::clamp<qsizetype>(column, 0, length);
  return Signed(store_.LineStart(Unsigned(line))) + column;
}

void LineLayouts::Edited(qsizetype first, qsizetype last, qsizetype addedLines) {
  // Before the edit the changed lines were `first` .. `last - addedLines`.
  const qsizetype lastBefore = last - addedLines;
  std::erase_if(layouts_, [&](const LineLayout& laidOut) {
    return laidOut.line >= first && laidOut.line <= lastBefore;
  });
  for (LineLayout& laidOut : layouts_) {
    if (laidOut.line > lastBefore) laidOut.line += addedLines;
  }
}

// Drops every window held of the line; the other lines keep their numbers.
void LineLayouts::ForgetLine(qsizetype line) {
  std::erase_if(layouts_, [line](const LineLayout& laidOut) { return laidOut.line == line; });
}

// The window column and the widest line stay as they were.
void LineLayouts::Clear() {
  layouts_.clear();
}

}  // namespace glossomat::editor
