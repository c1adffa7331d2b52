#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

#include <xcb/xcb.h>

/// True when an X11 system tray (XEmbed) manages the default screen's tray selection,
/// _NET_SYSTEM_TRAY_S0; false off X11.
bool hasX11TrayManager();

/// Tells when an X11 system tray takes the default screen's tray selection: a tray that starts
/// (or starts again) announces itself with a MANAGER client message on the root window. Off X11
/// it never tells.
class TrayManagerAnnouncements final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit TrayManagerAnnouncements(QObject *parent = nullptr);
    ~TrayManagerAnnouncements() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    /// A tray took the selection; on the next turn of the event loop, out of the X11 event's
    /// handling.
    void trayManagerAppeared();

private:
    xcb_atom_t m_manager = XCB_ATOM_NONE;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
};
