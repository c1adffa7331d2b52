#pragma once

/// Process-wide launch state, false at start and touched on the main thread only.
/// After a login-item launch the main window stays hidden only while launchedAsLoginItem is
/// true and mainWindowRequested is false.
namespace launchstate {
/// Set once at start-up when the process was started by the desktop's autostart.
inline bool launchedAsLoginItem = false;
/// Set by every showMainWindow() and never cleared.
inline bool mainWindowRequested = false;
} // namespace launchstate
