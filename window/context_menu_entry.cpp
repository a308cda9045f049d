#include "context_menu_entry.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <memory>

void AddContextMenuEntry(QPlainTextEdit* editor, const QString& caption,
                         std::function<void()> action, std::function<bool()> enabled,
                         const QKeySequence& shortcut) {
  editor->setContextMenuPolicy(Qt::CustomContextMenu);
  // A scroll area reports the menu's position in its viewport's coordinates.
  QObject::connect(editor, &QWidget::customContextMenuRequested, editor,
                   [editor, caption, shortcut, action = std::move(action),
                    enabled = std::move(enabled)](const QPoint& position) {
                     const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
                     menu->addSeparator();
                     QAction* entry = menu->addAction(caption);
                     entry->setShortcut(shortcut);
                     entry->setEnabled(enabled());
                     QObject::connect(entry, &QAction::triggered, editor, action);
                     menu->exec(editor->viewport()->mapToGlobal(position));
                   });
}
