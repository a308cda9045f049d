// The editor as a widget: what it is made of, the text it gives, and the
// events that only start or stop something. Editing, caret moves, keys,
// the mouse, painting and the menu each have a file of their own.
#include "glossomat/editor/t_rich_edit.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTimerEvent>
#include <algorithm>

#include "glossomat/engine/line_count.h"
#include "rich_edit_accessible.h"
#include "rich_edit_units.h"

using glossomat::editor::detail::Signed;
using glossomat::editor::detail::Unsigned;

namespace {

// Installed once: the accessible face of every TRichEdit.
QAccessibleInterface* AccessibleFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("TRichEdit") && object != nullptr && object->isWidgetType())
    return new RichEditAccessible(static_cast<TRichEdit*>(object));
  return nullptr;
}

}  // namespace

TRichEdit::TRichEdit(QWidget* parent)
    : QAbstractScrollArea(parent),
      layouts_(
          std::make_unique<glossomat::editor::LineLayouts>(store_, [this] { return caret_; })) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(AccessibleFactory);
    return true;
  }();
  Q_UNUSED(factoryInstalled);
  // A line laid out wider than any before widens the scroll range, once the
  // paint or the hit test that laid it out is done.
  layouts_->OnWider([this] {
    QMetaObject::invokeMethod(
        this, [this] { UpdateScrollBars(); }, Qt::QueuedConnection);
  });
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_InputMethodEnabled);
  setAttribute(Qt::WA_KeyCompression, false);
  viewport()->setCursor(Qt::IBeamCursor);
  viewport()->setAcceptDrops(true);
  setAcceptDrops(true);
  UpdateFontMetrics();
  UpdateScrollBars();
}

TRichEdit::~TRichEdit() = default;

QString TRichEdit::WholeText() const {
  return Text(0, TextLength());
}

QString TRichEdit::Text(qsizetype position, qsizetype length) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  length = std::clamp<qsizetype>(length, 0, TextLength() - position);
  QString text(length, Qt::Uninitialized);
  CopyText(position, length, text.data());
  return text;
}

void TRichEdit::CopyText(qsizetype position, qsizetype length, QChar* out) const {
  position = std::clamp<qsizetype>(position, 0, TextLength());
  length = std::clamp<qsizetype>(length, 0, TextLength() - position);
  store_.CopyTo(Unsigned(position), Unsigned(length), reinterpret_cast<char16_t*>(out));
}

int TRichEdit::LineCount() const {
  if (store_.Size() == 0) return 0;
  // The store's lines are those its CR LF pairs part: one more than the pairs,
  // the last one empty after a final CR LF.
  const std::size_t lines = store_.LineCount();
  const bool endsWithLineBreak = store_.LineLength(lines - 1) == 0;
  return glossomat::LinesOf(false, static_cast<std::int32_t>(lines - 1), endsWithLineBreak);
}

QString TRichEdit::toPlainText() const {
  QString text = WholeText();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

QString TRichEdit::SelectedText() const {
  return Text(SelectionStart(), SelectionEnd() - SelectionStart());
}

void TRichEdit::setReadOnly(bool readOnly) {
  readOnly_ = readOnly;
  setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
  viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
}

void TRichEdit::NotifyCaretMoved() {
  emit cursorPositionChanged();
  if (QAccessible::isActive()) {
    QAccessibleTextCursorEvent moved(this, static_cast<int>(caret_));
    QAccessible::updateAccessibility(&moved);
  }
}

void TRichEdit::RestartBlink() {
  caretShown_ = true;
  const int flash = QApplication::cursorFlashTime();
  if (hasFocus() && flash > 0) {
    blinkTimer_.start(flash / 2, this);
  } else {
    blinkTimer_.stop();
  }
}

bool TRichEdit::event(QEvent* event) {
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys the editor answers itself are not the window's shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    if (IsEditorShortcut(key)) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TRichEdit::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollBars();
}

void TRichEdit::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    UpdateFontMetrics();
    UpdateScrollBars();
  }
}

void TRichEdit::scrollContentsBy(int /*dx*/, int /*dy*/) {
  viewport()->update();
}

void TRichEdit::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  RestartBlink();
  viewport()->update();
}

void TRichEdit::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blinkTimer_.stop();
  history_.Seal();
  viewport()->update();
}

void TRichEdit::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blinkTimer_.timerId()) {
    caretShown_ = !caretShown_;
    viewport()->update(CaretRect().adjusted(-2, 0, 2, 0));
    return;
  }
  if (event->timerId() == autoScrollTimer_.timerId()) return AutoScroll();
  QAbstractScrollArea::timerEvent(event);
}
