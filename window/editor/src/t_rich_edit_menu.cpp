// The editor's context menu: Qt's own entries in its translatable words,
// then those the window adds.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <memory>

#include "glossomat/editor/t_rich_edit.h"

// Each entry's enabled state is worked out once, here, so the menu must be built anew each time it
// is shown. The slots hold the editor's pointer: a menu given a parent other than the editor must
// not outlive it.
QMenu* TRichEdit::CreateStandardContextMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  const auto add = [menu](const char* caption, QKeySequence::StandardKey key, bool enabled,
                          auto slot) {
    QAction* action = menu->addAction(QCoreApplication::translate("QWidgetTextControl", caption));
    action->setShortcut(key);
    action->setShortcutVisibleInContextMenu(true);
    action->setEnabled(enabled);
    // With no receiver named, the connection lasts as long as the action, which the menu owns.
    QObject::connect(action, &QAction::triggered, slot);
    return action;
  };
  const bool editable = !readOnly_;
  const QMimeData* clipboard = QApplication::clipboard()->mimeData();
  // Only text counts: with just a picture on the clipboard, Paste is grey. The clipboard's data
  // may be null, so that is tested first.
  const bool canPaste = editable && clipboard != nullptr && clipboard->hasText();
  add("&Undo", QKeySequence::Undo, editable && IsUndoAvailable(), [this] { undo(); });
  add("&Redo", QKeySequence::Redo, editable && IsRedoAvailable(), [this] { redo(); });
  menu->addSeparator();
  add("Cu&t", QKeySequence::Cut, editable && HasSelection(), [this] { cut(); });
  // Copy and Select All do not ask for an editable text, so they still work when the editor is
  // read-only.
  add("&Copy", QKeySequence::Copy, HasSelection(), [this] { copy(); });
  add("&Paste", QKeySequence::Paste, canPaste, [this] { paste(); });
  add("Delete", QKeySequence::Delete, editable && HasSelection(), [this] { DeleteSelection(); });
  menu->addSeparator();
  add("Select All", QKeySequence::SelectAll, TextLength() > 0, [this] { selectAll(); });
  return menu;
}

void TRichEdit::AddMenuEntry(const QString& caption, std::function<void()> action,
                             std::function<bool()> enabled, const QKeySequence& shortcut) {
  // Entries show in the order they were added. The shortcut is given only to the menu's action,
  // which goes when the menu does.
  menuEntries_.push_back({caption, std::move(action), std::move(enabled), shortcut});
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event) {
  // The editor is the menu's parent, so without the unique_ptr each menu opened would stay in
  // memory until the editor is destroyed.
  const std::unique_ptr<QMenu> menu(CreateStandardContextMenu(this));
  if (!menuEntries_.empty()) menu->addSeparator();
  for (const MenuEntry& entry : menuEntries_) {
    QAction* action = menu->addAction(entry.caption);
    action->setShortcut(entry.shortcut);
    action->setShortcutVisibleInContextMenu(true);
    // An entry without a test is always on; otherwise the test is asked each time the menu opens.
    action->setEnabled(!entry.enabled || entry.enabled());
    connect(action, &QAction::triggered, this, entry.action);
  }
  // From the keyboard the menu opens below the caret's top, so that it does
  // not hide the line it acts on; from the mouse where it was clicked.
  const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                        ? viewport()->mapToGlobal(CaretRect().bottomLeft())
                        : event->globalPos();
  // Blocks until the menu closes, so the menu and its actions are still alive when a choice is
  // triggered.
  menu->exec(at);
  event->accept();
}
