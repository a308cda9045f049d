// The keys the main window answers wherever the focus is in it.
#pragma once

#include <functional>

class QWidget;

struct WindowKeyActions {
  std::function<void()> startAnalysis;  // Ctrl+Enter (either Enter key)
  std::function<void()> saveList;       // Ctrl+S
};

// Adds the window's keys, and Shift+F10 and the Menu key, which open the
// focused editor's context menu at its caret.
void AddWindowKeys(QWidget* window, WindowKeyActions actions);

// Asks the focused widget of the window for its context menu as the keyboard
// does: at the caret if it has one in view, else in its middle.
void OpenFocusedContextMenu(QWidget* window);
