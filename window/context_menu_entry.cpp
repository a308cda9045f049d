#include "context_menu_entry.h"

#include <QMenu>
#include <QPlainTextEdit>
#include <memory>
#include <vector>

namespace {

// The entries of one editor, kept by the editor, so that a second entry
// joins the same menu instead of opening a menu of its own.
class ContextMenuEntries : public QObject {
 public:
  struct Entry {
    QString caption;
    std::function<void()> action;
    std::function<bool()> enabled;
    QKeySequence shortcut;
  };

  explicit ContextMenuEntries(QPlainTextEdit* editor) : QObject(editor) {
    setObjectName(QStringLiteral("ContextMenuEntries"));
    editor->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the menu's position in its viewport's coordinates.
    QObject::connect(editor, &QWidget::customContextMenuRequested, this,
                     [this, editor](const QPoint& position) {
                       const std::unique_ptr<QMenu> menu(editor->createStandardContextMenu());
                       menu->addSeparator();
                       for (const Entry& entry : entries_) {
                         QAction* action = menu->addAction(entry.caption);
                         action->setShortcut(entry.shortcut);
                         action->setEnabled(entry.enabled());
                         QObject::connect(action, &QAction::triggered, editor, entry.action);
                       }
                       menu->exec(editor->viewport()->mapToGlobal(position));
                     });
  }

  void Add(Entry entry) { entries_.push_back(std::move(entry)); }

 private:
  std::vector<Entry> entries_;
};

}  // namespace

void AddContextMenuEntry(QPlainTextEdit* editor, const QString& caption,
                         std::function<void()> action, std::function<bool()> enabled,
                         const QKeySequence& shortcut) {
  auto* entries = editor->findChild<ContextMenuEntries*>(QStringLiteral("ContextMenuEntries"),
                                                         Qt::FindDirectChildrenOnly);
  if (entries == nullptr) entries = new ContextMenuEntries(editor);
  entries->Add({caption, std::move(action), std::move(enabled), shortcut});
}
