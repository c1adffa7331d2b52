#pragma once

/// True when an X11 system tray (XEmbed) manages the default screen's tray selection,
/// _NET_SYSTEM_TRAY_S0; false off X11.
bool hasX11TrayManager();
