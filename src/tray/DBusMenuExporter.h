#pragma once

#include "StatusNotifierTypes.h"

#include <QDBusContext>
#include <QHash>
#include <QObject>
#include <QPointer>

#include <optional>

class QAction;
class QMenu;

/// Shows a QMenu to a tray host over com.canonical.dbusmenu, as hosts draw an item's menu
/// themselves: its entries in one level, each with its label (mnemonic marked), enabled and
/// visible states and shortcut, or as a separator; a "clicked" event triggers the entry's
/// action, and each change of the entries raises the layout's revision with LayoutUpdated.
/// Checkable entries, icons and submenus are shown as plain entries: the tray's menu has none.
/// Register it on the bus with QDBusConnection::ExportAdaptors.
///
/// A call that names no entry of the menu gets none of the answers below (std::nullopt, false):
/// the bus answers it with an error, sent through the call's QDBusContext.
class DBusMenuExporter final : public QObject, public QDBusContext
{
    Q_OBJECT

public:
    /// The id of the menu itself, the parent of every entry.
    static constexpr int rootID = 0;

    /// `menu` must outlive the exporter.
    explicit DBusMenuExporter(QMenu *menu, QObject *parent = nullptr);
    ~DBusMenuExporter() override;

    /// The entries' revision, raised with each change.
    uint revision() const { return m_revision; }
    /// Entry `parentId` (rootID for the menu) and, `depth` levels down (-1 for all), the entries
    /// under it, with the named properties (all when none are named).
    std::optional<statusnotifier::MenuLayout> layout(int parentId, int depth, const QStringList &propertyNames);
    /// The named properties of each entry of `ids` that exists, once, in the order first named;
    /// of the menu and every entry when `ids` is empty.
    statusnotifier::MenuItems groupProperties(const QList<int> &ids, const QStringList &propertyNames);
    /// Property `name` of entry `id`; none when the entry does not have it.
    std::optional<QVariant> property(int id, const QString &name);
    /// A host's event on entry `id`: "clicked" triggers its action, "opened" on the menu
    /// announces it.
    bool handleEvent(int id, const QString &eventId);
    /// The events a host sends at once, each event on an entry handled once; the ids that name
    /// no entry, each once.
    std::optional<QList<int>> handleEvents(const statusnotifier::MenuEvents &events);
    /// The host is about to show entry `id`'s menu; only the menu itself has entries under it.
    bool aboutToShow(int id);
    /// The host is about to show the menus of `ids`; the ids that name no entry, each once.
    std::optional<QList<int>> aboutToShow(const QList<int> &ids);

Q_SIGNALS:
    /// The host is about to show the menu.
    void menuAboutToShow();
    /// The entries changed: the host reads the layout again.
    void layoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// The menu's entries by id, as the host sees them now.
    using Entries = QHash<int, QAction *>;

    Entries entries();
    int idOf(QAction *action);
    QVariantMap rootProperties(const QStringList &names) const;
    QVariantMap properties(const QAction *action, const QStringList &names) const;
    void announceLayout();

    QPointer<QMenu> m_menu;
    QHash<QAction *, int> m_ids;
    int m_lastID = rootID;
    uint m_revision = 1;
    bool m_announcing = false;
};
