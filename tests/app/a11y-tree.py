#!/usr/bin/python3
"""What a screen reader finds of a running application over AT-SPI.

usage: a11y-tree.py APPNAME             prints one line per showing object: depth, role|name|description|text
       a11y-tree.py APPNAME --press NAME  does the first action of the first object so named"""
import sys

import pyatspi


def text_of(node):
    try:
        text = node.queryText()
        return text.getText(0, text.characterCount)
    except NotImplementedError:
        return ""


def walk(node, depth):
    states = node.getState()
    if states.contains(pyatspi.STATE_SHOWING):
        print(f"{'  ' * depth}{node.getRoleName()}|{node.name or ''}|{node.description or ''}|{text_of(node)}")
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            walk(child, depth + 1)


def find(node, name):
    if (node.name or "") == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and sys.argv[1].lower() in (a.name or "").lower()), None)
    if app is None:
        return 1
    if len(sys.argv) > 3 and sys.argv[2] == "--press":
        node = find(app, sys.argv[3])
        if node is None:
            return 1
        node.queryAction().doAction(0)
        return 0
    walk(app, 0)
    return 0


if __name__ == "__main__":
    sys.exit(main())
