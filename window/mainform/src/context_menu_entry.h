// Adds an entry of the window's own to an editor's standard context menu.
#pragma once

#include <QKeySequence>
#include <QString>
#include <functional>

class TRichEdit;

// After a separator, below the editor's own entries (undo, copy, paste, ...);
// the entries added to one editor share its menu, in the order added.
// `enabled` is asked each time the menu opens; `shortcut` is only shown, the
// window handles the key itself.
void AddContextMenuEntry(TRichEdit* editor, const QString& caption, std::function<void()> action,
                         std::function<bool()> enabled, const QKeySequence& shortcut = {});
