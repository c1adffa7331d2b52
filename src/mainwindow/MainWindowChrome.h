#pragma once

class LaunchState;
class QWidget;

/// Styles the window that holds the main window's view: no title bar or border (the view draws
/// its own buttons and backdrop), at least 900 × 700. After a start by the desktop's autostart
/// the window is also hidden, until something asks for the main window.
namespace mainwindowchrome {

constexpr int minimumWidth = 900;
constexpr int minimumHeight = 700;

/// Safe to repeat: what is already so is left alone.
void apply(QWidget *window, const LaunchState *launchState);

} // namespace mainwindowchrome
