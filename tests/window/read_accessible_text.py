"""Reads an editor's text over AT-SPI, as a screen reader does: finds the
object with the given accessible name in the glossomat application and prints
its character count, its first characters and its caret."""
import sys
import time

import pyatspi


def find(node, name, depth=0):
    if node is None or depth > 12:
        return None
    if node.name == name:
        return node
    for child in node:
        found = find(child, name, depth + 1)
        if found is not None:
            return found
    return None


def main():
    name = sys.argv[1]
    deadline = time.time() + 30
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and 'glossomat' in (app.name or '').lower():
                editor = find(app, name)
                if editor is not None:
                    text = editor.queryText()
                    print(text.characterCount)
                    print(text.getText(0, min(text.characterCount, 40)).replace('\r\n', '|'))
                    print(text.caretOffset)
                    return 0
        time.sleep(0.5)
    print('no accessible object named ' + name, file=sys.stderr)
    return 1


sys.exit(main())
