#!/usr/bin/python3
"""What a screen reader finds of a running application over AT-SPI.

usage: a11y-tree.py APPNAME             prints one line per showing object: depth, role|name|description|text
       a11y-tree.py APPNAME --press NAME  does the first action of the first object so named
       a11y-tree.py APPNAME --focus NAME  gives the keyboard focus to the first focusable object so named
       a11y-tree.py APPNAME --where NAME [ROLE]
                                          prints "X Y WIDTH HEIGHT" of the first showing object so
                                          named (and of that role), on the screen as the
                                          application places it
       a11y-tree.py APPNAME --hear KIND TEXT SECONDS
                                          listens until the application announces TEXT, then prints
                                          "heard"; KIND "name" is a changed name (a live region),
                                          "focus" an object that took the focus, as
                                          "ROLE OF ITS PARENT/ITS NAME". Prints "ready" once
                                          listening; gives up after SECONDS, as a watchdog."""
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


def find(node, name, state=None, role=None):
    if ((node.name or "") == name and (state is None or node.getState().contains(state))
            and (role is None or node.getRoleName() == role)):
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, name, state, role) if child is not None else None
        if found is not None:
            return found
    return None


def hear(appname, kind, text, seconds):
    """Whether the application announces TEXT before the watchdog ends the wait."""
    from gi.repository import GLib

    heard = []

    def from_app(event):
        try:
            app = event.source.getApplication()
            return app is not None and appname.lower() in (app.name or "").lower()
        except Exception:
            return False

    def on_event(event):
        if not from_app(event):
            return
        if kind == "name":
            said = event.any_data if isinstance(event.any_data, str) and event.any_data else event.source.name or ""
        elif event.detail1 == 1:
            parent = event.source.parent
            said = f"{parent.getRoleName() if parent is not None else ''}/{event.source.name or ''}"
        else:
            return
        print(f"event {event.type} {said}", flush=True)
        if said == text:
            heard.append(said)
            pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False

    events = ["object:property-change:accessible-name"] if kind == "name" else ["object:state-changed:focused"]
    pyatspi.Registry.registerEventListener(on_event, *events)
    GLib.timeout_add_seconds(seconds, give_up)
    # The registry tells the application of the listener before it answers the registration.
    print("ready", flush=True)
    pyatspi.Registry.start()
    if heard:
        print("heard", flush=True)
    return 0 if heard else 1


def main():
    desktop = pyatspi.Registry.getDesktop(0)
    apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
    app = next((a for a in apps if a is not None and sys.argv[1].lower() in (a.name or "").lower()), None)
    if app is None:
        return 1
    if len(sys.argv) > 5 and sys.argv[2] == "--hear":
        return hear(sys.argv[1], sys.argv[3], sys.argv[4], int(sys.argv[5]))
    if len(sys.argv) > 3 and sys.argv[2] == "--focus":
        node = find(app, sys.argv[3], pyatspi.STATE_FOCUSABLE)
        return 0 if node is not None and node.queryComponent().grabFocus() else 1
    if len(sys.argv) > 3 and sys.argv[2] == "--where":
        node = find(app, sys.argv[3], pyatspi.STATE_SHOWING, sys.argv[4] if len(sys.argv) > 4 else None)
        if node is None:
            return 1
        extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        print(extents.x, extents.y, extents.width, extents.height)
        return 0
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
