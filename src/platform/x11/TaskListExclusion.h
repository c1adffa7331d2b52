#pragma once

class QWindow;

/// Keeps a window out of the desktop's task lists and pagers, as a menu is: adds
/// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER to its _NET_WM_STATE, which a window
/// manager reads as it takes the window in. Call it each time before the window is mapped: a
/// manager may drop the property once the window is withdrawn. Qt keeps the states it finds
/// there when it writes its own. Does nothing off X11.
void keepOutOfTaskLists(const QWindow *window);
