/*
 * Finds X11 system trays. hasX11TrayManager asks once who owns the default screen's tray
 * selection. TrayManagerAnnouncements interns MANAGER and the selection atom, asks for the root
 * window's structure events and filters Qt's native events for a MANAGER client message naming
 * that selection. Any match is re-emitted through a queued call. Without a connection or either
 * atom, the filter is never installed.
 */
#include "TraySelection.h"

#include "X11Connection.h"
#include "XcbReply.h"

#include <QByteArray>
#include <QCoreApplication>

namespace {

const QByteArray traySelectionName = QByteArrayLiteral("_NET_SYSTEM_TRAY_S0");

// only_if_exists is set, so a name no client has interned yields none, and no atom is created just
// to ask about it.
xcb_atom_t existingAtom(xcb_connection_t *connection, const QByteArray &name)
{
    const auto atom = xcbReply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, name.size(), name.constData()), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// only_if_exists is off, so the atom exists afterwards even if no tray has named it yet.
xcb_atom_t internedAtom(xcb_connection_t *connection, const QByteArray &name)
{
    const auto atom = xcbReply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, name.size(), name.constData()), nullptr));
    return atom ? atom->atom : xcb_atom_t(XCB_ATOM_NONE);
}

/// The root window of the default screen hears of its own structure changes, which is how a
/// tray's announcement reaches the program; Qt asks for them too, which this keeps.
void listenToRootStructure(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    const auto attributes = xcbReply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, screen->root), nullptr));
    if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return;
    // The bit is OR-ed into the existing mask, so the events Qt already selected on the root
    // window stay selected.
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
}

} // namespace

bool hasX11TrayManager()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return false;
    const xcb_atom_t selection = existingAtom(connection, traySelectionName);
    // No client has ever named the selection, so no tray can hold it.
    if (selection == XCB_ATOM_NONE)
        return false;
    const auto owner =
        xcbReply(xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    // An owner of XCB_NONE means the selection is free.
    return owner && owner->owner != XCB_NONE;
}

TrayManagerAnnouncements::TrayManagerAnnouncements(QObject *parent)
    : QObject(parent)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return;
    // Interned, not looked up: no tray may have named the selection yet.
    m_manager = internedAtom(connection, QByteArrayLiteral("MANAGER"));
    m_selection = internedAtom(connection, traySelectionName);
    if (m_manager == XCB_ATOM_NONE || m_selection == XCB_ATOM_NONE)
        return;
    listenToRootStructure(connection);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

TrayManagerAnnouncements::~TrayManagerAnnouncements()
{
    // The application may already be gone when this object is destroyed late in teardown.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeNativeEventFilter(this);
}

bool TrayManagerAnnouncements::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    // Qt's xcb platform labels its events with this type name. An unset MANAGER atom means the
    // construction stopped early.
    if (eventType != "xcb_generic_event_t" || m_manager == XCB_ATOM_NONE)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // Masking 0x80 drops the flag xcb sets on events delivered through SendEvent, which is how a
    // tray broadcasts MANAGER.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *clientMessage = static_cast<const xcb_client_message_event_t *>(message);
    // Under ICCCM, a MANAGER message carries the selection atom in data32[1]. Messages for other
    // screens' tray selections are ignored.
    if (clientMessage->type == m_manager && clientMessage->format == 32
        && clientMessage->data.data32[1] == m_selection) {
        QMetaObject::invokeMethod(this, &TrayManagerAnnouncements::trayManagerAppeared, Qt::QueuedConnection);
    }
    // Qt's own XEmbed tray icon docks on the same message.
    return false;
}
