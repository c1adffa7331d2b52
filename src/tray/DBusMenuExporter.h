#pragma once

#include "StatusNotifierTypes.h"

#include <QHash>
#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

/// Shows a QMenu to a tray host over com.canonical.dbusmenu, as hosts draw an item's menu
/// themselves: its entries with their labels, states and shortcuts, a "clicked" event that
/// triggers the entry's action, and a new layout announced whenever an entry changes. Register
/// it on the bus with QDBusConnection::ExportAdaptors.
class DBusMenuExporter final : public QObject
{
    Q_OBJECT

public:
    /// `menu` must outlive the exporter.
    explicit DBusMenuExporter(QMenu *menu, QObject *parent = nullptr);
    ~DBusMenuExporter() override;

    /// The layout of entry `parentId` (0 is the menu itself), `depth` levels down (-1 for all),
    /// with the named properties (all when none are named).
    statusnotifier::MenuLayout layout(int parentId, int depth, const QStringList &propertyNames);
    /// The properties of each entry named that exists.
    statusnotifier::MenuItems groupProperties(const QList<int> &ids, const QStringList &propertyNames);
    QVariant property(int id, const QString &name);
    /// A host's event on entry `id`: "clicked" triggers its action, "opened" on the menu
    /// announces it. False when no such entry exists.
    bool handleEvent(int id, const QString &eventId);
    /// The host is about to show entry `id`'s menu; false when no such entry exists.
    bool aboutToShow(int id);
    uint revision() const { return m_revision; }

Q_SIGNALS:
    /// The host is about to show the menu.
    void menuAboutToShow();
    /// The entries changed: the host reads the layout again.
    void layoutUpdated(uint revision, int parent);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int idOf(QAction *action);
    QAction *actionOf(int id) const;
    /// The menu whose entries are the children of entry `id`; none when it has no children.
    QMenu *menuOf(int id) const;
    QVariantMap properties(QAction *action, const QStringList &names) const;
    void watch(QMenu *menu);
    void announceLayout();

    QPointer<QMenu> m_menu;
    QHash<QAction *, int> m_ids;
    QHash<int, QPointer<QAction>> m_actions;
    int m_lastID = 0;
    uint m_revision = 1;
    bool m_announcing = false;
};
