// Where the caret goes for each key that moves it, as functions of the text
// and its laid-out lines, so that they can be tried without a widget.
// Positions count the store's units, a line break two; a character is what
// the layout draws as one (a surrogate pair, a letter with its marks), a
// word stop is where the layout's word moves stop.
#pragma once

#include <QTextCursor>
#include <utility>

#include "glossomat/editor/line_layouts.h"
#include "glossomat/textstore/text_store.h"

namespace glossomat::editor {

qsizetype NextCharacter(const textstore::TextStore& store, LineLayouts& layouts,
                        qsizetype position);
qsizetype PreviousCharacter(const textstore::TextStore& store, LineLayouts& layouts,
                            qsizetype position);
// Through the windows of a long line until a word starts or the line ends;
// over a line break as one step.
qsizetype NextWord(const textstore::TextStore& store, LineLayouts& layouts, qsizetype position);
qsizetype PreviousWord(const textstore::TextStore& store, LineLayouts& layouts, qsizetype position);
// `lines` down (up when negative) at the column drawn at `x` (negative: at
// the caret's own); on the first or last line one line leaves the caret and
// a page goes to the line's start or end.
qsizetype VerticalMove(const textstore::TextStore& store, LineLayouts& layouts, qsizetype caret,
                       qsizetype lines, qreal x);
// Where `operation` takes the caret from `caret`; Up and Down keep `x`, as
// VerticalMove() does.
qsizetype MovedPosition(const textstore::TextStore& store, LineLayouts& layouts, qsizetype caret,
                        QTextCursor::MoveOperation operation, qreal x);

// What a double click at `position` selects: the run of word characters, of
// spaces, or the one other character there (a click just after a word takes
// that word); as anchor and caret.
std::pair<qsizetype, qsizetype> WordAt(const textstore::TextStore& store, qsizetype position);
// What a triple click selects: the line, without its line break.
std::pair<qsizetype, qsizetype> LineAt(const textstore::TextStore& store, qsizetype position);

}  // namespace glossomat::editor
