/*
 * Passes the entry on to the editor's own menu, moving both callbacks instead of copying them.
 */
#include "context_menu_entry.h"

#include "glossomat/editor/t_rich_edit.h"

void AddContextMenuEntry(TRichEdit* editor, const QString& caption, std::function<void()> action,
                         std::function<bool()> enabled, const QKeySequence& shortcut) {
  editor->AddMenuEntry(caption, std::move(action), std::move(enabled), shortcut);
}
