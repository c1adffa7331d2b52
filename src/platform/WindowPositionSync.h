#pragma once

#include <QLibraryInfo>
#include <QObject>
#include <QPoint>
#include <QSet>
#include <QVersionNumber>
// Whole, so that the signal's window can be queued and spied on.
#include <QWindow>

class QWidget;

/// Keeps Qt's idea of where a window stands in step with the X server, so that whatever Qt
/// places against the window (a picker's list, a menu, a tooltip) opens where it really is.
/// Watches one top-level window and the modal windows opened over it (its sheets and alerts,
/// and theirs in turn).
///
/// It works around Qt's xcb backend (QXcbWindow::handleConfigureNotifyEvent): for a
/// ConfigureNotify the server sent (not the window manager), Qt asks the server where the
/// window stands at the time it reads the event. A window placed as it is shown (a sheet centred
/// over its parent) has such an event still queued when the window manager reparents it into a
/// frame; read before the manager has placed that frame, the answer is the frame's corner, and a
/// manager that puts the window where it asked to be has nothing more to tell (ICCCM). Once a
/// shown window is first exposed, its frame stands where the manager placed it: that place is
/// asked again, and a window that Qt believes elsewhere is placed there, which moves nothing on
/// screen and corrects Qt before any click on the window is handled.
///
/// It engages only on X11 with the Qt it was checked on (6.4.2, Debian 12's); elsewhere windows
/// stand where Qt places them.
class WindowPositionSync final : public QObject
{
    Q_OBJECT

public:
    /// Watches `window` (a top-level widget), which owns the sync; `runningQt` is the Qt the
    /// program runs with.
    explicit WindowPositionSync(QWidget *window, const QVersionNumber &runningQt = QLibraryInfo::version());

    /// Whether Qt's reading is corrected here.
    bool isEngaged() const { return m_engaged; }

Q_SIGNALS:
    /// Qt believed `window` at `believed` while it stood at `standing`, where it is now placed.
    void corrected(QWindow *window, QPoint believed, QPoint standing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *window);
    /// Corrects the window at its next exposure.
    void arm(QWindow *window);
    void correct(QWindow *window);
    void forget(QObject *window);

    const bool m_engaged;
    /// Shown and not yet exposed since.
    QSet<QObject *> m_armed;
};
