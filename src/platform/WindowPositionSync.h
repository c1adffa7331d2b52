#pragma once

#include <QObject>
#include <QSet>

/// Keeps Qt's idea of where each top-level window stands in step with the X server, so that
/// whatever Qt places against a window (a picker's list, a menu, a tooltip) opens where the
/// window really is.
///
/// Qt learns a window's place from ConfigureNotify events; for one the server sent (not the
/// window manager) it asks the server where the window stands at the time it reads the event.
/// A window positioned as it is shown (a sheet centred over its parent) has such an event still
/// queued when the window manager reparents it into a frame; read before the manager has placed
/// that frame, the answer is the frame's corner, and a manager that puts the window where it
/// asked to be has nothing more to tell (ICCCM). Once a shown window is first exposed, its
/// frame stands where the manager placed it: where that is gets asked again, and a window that
/// Qt believes elsewhere is placed there, which moves nothing on screen and corrects Qt at once,
/// before any click on the window is handled. Does nothing off X11.
class WindowPositionSync final : public QObject
{
    Q_OBJECT

public:
    /// Watches every window of the application from now on.
    explicit WindowPositionSync(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void forget(QObject *window);

    /// Shown and not yet exposed since.
    QSet<QObject *> m_shown;
};
