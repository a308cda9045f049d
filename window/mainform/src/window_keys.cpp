#include "window_keys.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>

namespace {

void AddShortcut(QWidget* window, const QList<QKeySequence>& keys, std::function<void()> action) {
  auto* shortcut = new QShortcut(window);
  shortcut->setKeys(keys);
  QObject::connect(shortcut, &QShortcut::activated, window, std::move(action));
}

// Where a keyboard menu opens: below the caret's top, so that the menu does
// not hide the line it acts on, inside the widget.
QPoint MenuPoint(QWidget* focused, QWidget* target) {
  const QRect caret = focused->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const QRect area = target->rect();
  QPoint point = caret.isValid() ? target->mapFrom(focused, caret.bottomLeft()) : area.center();
  if (!area.contains(point)) point = area.center();
  return point;
}

}  // namespace

void AddWindowKeys(QWidget* window, WindowKeyActions actions) {
  AddShortcut(window,
              {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)},
              std::move(actions.startAnalysis));
  AddShortcut(window, QKeySequence::keyBindings(QKeySequence::Save), std::move(actions.saveList));
  AddShortcut(window, {QKeySequence(Qt::SHIFT | Qt::Key_F10), QKeySequence(Qt::Key_Menu)},
              [window] { OpenFocusedContextMenu(window); });
}

void OpenFocusedContextMenu(QWidget* window) {
  QWidget* const focused = QApplication::focusWidget();
  if (focused == nullptr || focused->window() != window) return;
  // A scroll area takes its menu requests through its viewport, as a mouse's.
  QWidget* target = focused;
  if (auto* area = qobject_cast<QAbstractScrollArea*>(focused)) target = area->viewport();
  const QPoint point = MenuPoint(focused, target);
  QContextMenuEvent event(QContextMenuEvent::Keyboard, point, target->mapToGlobal(point));
  QCoreApplication::sendEvent(target, &event);
}
