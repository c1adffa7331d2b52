#include "tray/StatusItem.h"
#include "tray/StatusNotifierItem.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"
#include "support/StatusNotifierItemClient.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QXmlStreamReader>

#include <functional>
#include <memory>

namespace {

/// A square of one colour at the sizes panels ask for.
QIcon plainSquare(const QColor &color)
{
    QIcon icon;
    for (const int side : {16, 22, 24, 32}) {
        QPixmap pixmap(side, side);
        pixmap.fill(color);
        icon.addPixmap(pixmap);
    }
    return icon;
}

/// The properties an item's introspection declares for its interface, with their types.
QMap<QString, QString> declaredProperties(const QString &introspection)
{
    QMap<QString, QString> declared;
    QXmlStreamReader xml(introspection);
    bool inItemInterface = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto attributes = xml.attributes();
        if (xml.name() == QLatin1String("interface"))
            inItemInterface = attributes.value(QLatin1String("name")) == StatusNotifierItemClient::itemInterface;
        else if (inItemInterface && xml.name() == QLatin1String("property"))
            declared.insert(attributes.value(QLatin1String("name")).toString(),
                            attributes.value(QLatin1String("type")).toString());
    }
    return declared;
}

} // namespace

class StatusItemTest final : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FakeStatusNotifierWatcher> m_watcher;

    /// Shows `show`'s icon and reads it as a panel does once it registered.
    std::unique_ptr<StatusNotifierItemClient> registerAndRead(const std::function<void()> &show)
    {
        const qsizetype before = m_watcher->items().size();
        show();
        return StatusNotifierItemClient::readNextItem(*m_watcher, before);
    }

    bool startWatcher()
    {
        m_watcher = std::make_unique<FakeStatusNotifierWatcher>();
        return m_watcher->start();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(startWatcher());
        // The plain item below is Qt's own, which goes on the D-Bus tray only when Qt sees one.
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void cleanupTestCase() { m_watcher.reset(); }

    // A panel reads an item with GetAll, at registration and after each New* signal. It must
    // read of ours what it reads of a plain QSystemTrayIcon with the same icon, tooltip and
    // menu, in the same D-Bus types, and every property the item declares besides.
    void thePanelReadsTheItemAsAPlainQtOne_data()
    {
        QTest::addColumn<QString>("newToolTip");
        QTest::addColumn<QIcon>("newIcon");
        QTest::newRow("as registered") << QString() << QIcon();
        QTest::newRow("a new tooltip (NewToolTip)") << QStringLiteral("Kestrion · 已暂停") << QIcon();
        QTest::newRow("a new icon (NewIcon)") << QString() << plainSquare(Qt::darkGreen);
    }

    void thePanelReadsTheItemAsAPlainQtOne()
    {
        QFETCH(QString, newToolTip);
        QFETCH(QIcon, newIcon);

        StatusItem ours;
        const auto ourItem = registerAndRead([&] { ours.show(); });
        QVERIFY(ourItem);
        StatusNotifierItem *item = ours.statusNotifierItem();
        QVERIFY(item);
        QVERIFY(!ours.trayIcon());
        QSystemTrayIcon plain(StatusItem::icon());
        QMenu plainMenu;
        const auto ourActions = ours.menu()->actions();
        for (const QAction *action : ourActions)
            plainMenu.addAction(action->text())->setShortcut(action->shortcut());
        plain.setToolTip(item->toolTip());
        plain.setContextMenu(&plainMenu);
        const auto plainItem = registerAndRead([&] { plain.show(); });
        QVERIFY(plainItem);

        if (!newToolTip.isNull()) {
            item->setToolTip(newToolTip);
            plain.setToolTip(newToolTip);
        }
        if (!newIcon.isNull()) {
            item->setIcon(newIcon);
            plain.setIcon(newIcon);
        }
        if (!newToolTip.isNull() || !newIcon.isNull()) {
            // Each New* signal makes the panel read the whole item again.
            QVERIFY(ourItem->waitForReads(2));
            QVERIFY(plainItem->waitForReads(2));
        }

        QVariantMap expected = plainItem->properties();
        const QVariantMap read = ourItem->properties();
        QVERIFY(expected.contains(QStringLiteral("IconPixmap")));
        // Where ours differs on purpose: it also names its icon, in a theme folder of its own.
        expected.remove(QStringLiteral("IconName"));
        expected.remove(QStringLiteral("IconThemePath"));
        QVERIFY(!read.value(QStringLiteral("IconName")).toString().isEmpty());
        QVERIFY(!read.value(QStringLiteral("IconThemePath")).toString().isEmpty());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(read.contains(it.key()), qPrintable(it.key()));
            const QString got = StatusNotifierItemClient::describe(read.value(it.key()));
            QVERIFY2(got == StatusNotifierItemClient::describe(it.value()),
                     qPrintable(it.key() + QStringLiteral(": ") + got));
        }
        // Every property the item declares comes with GetAll, in its declared type, and a host
        // that asks for one alone with Get reads the same.
        const QMap<QString, QString> declared = declaredProperties(ourItem->introspection());
        QVERIFY(declared.contains(QStringLiteral("WindowId")));
        QCOMPARE(declared.keys(), read.keys());
        for (auto it = declared.cbegin(); it != declared.cend(); ++it) {
            QCOMPARE(StatusNotifierItemClient::signatureOf(read.value(it.key())), it.value());
            QCOMPARE(StatusNotifierItemClient::describe(ourItem->getProperty(it.key())),
                     StatusNotifierItemClient::describe(read.value(it.key())));
        }

        // The menu the properties name, as the panel lays it out.
        const auto ourMenu = ourItem->menuItems();
        const auto expectedMenu = plainItem->menuItems();
        QCOMPARE(ourMenu.size(), expectedMenu.size());
        QVERIFY(!ourMenu.isEmpty());
        for (qsizetype i = 0; i < ourMenu.size(); ++i)
            QCOMPARE(StatusNotifierItemClient::describe(ourMenu.at(i).properties),
                     StatusNotifierItemClient::describe(expectedMenu.at(i).properties));
    }

    // A panel that starts after the program, or starts again, takes the watcher's name anew:
    // the item must register with it, or the new panel never shows it.
    void theItemRegistersWithEachNewWatcher_data()
    {
        QTest::addColumn<bool>("shownBeforeAnyWatcher");
        QTest::newRow("a panel that restarts") << false;
        QTest::newRow("a panel that starts after the program") << true;
    }

    void theItemRegistersWithEachNewWatcher()
    {
        QFETCH(bool, shownBeforeAnyWatcher);
        StatusItem ours;
        if (shownBeforeAnyWatcher) {
            m_watcher.reset();
            ours.show();
        } else {
            QVERIFY(registerAndRead([&] { ours.show(); }));
            m_watcher.reset();
        }
        QVERIFY(startWatcher());
        const auto item = StatusNotifierItemClient::readNextItem(*m_watcher, 0);
        QVERIFY(item);
        QCOMPARE(m_watcher->items(), QStringList{ours.statusNotifierItem()->serviceName()});
    }

    // A panel that starts while another watcher holds the name takes it straight from that one:
    // queued behind it until it exits, or replacing it at once.
    void theItemRegistersWithAWatcherThatTakesTheNameOver_data()
    {
        QTest::addColumn<FakeStatusNotifierWatcher::Ownership>("ownership");
        QTest::newRow("queued behind one that exits") << FakeStatusNotifierWatcher::Ownership::queued;
        QTest::newRow("replacing the one there") << FakeStatusNotifierWatcher::Ownership::replacing;
    }

    void theItemRegistersWithAWatcherThatTakesTheNameOver()
    {
        QFETCH(FakeStatusNotifierWatcher::Ownership, ownership);
        m_watcher.reset();
        auto first = std::make_unique<FakeStatusNotifierWatcher>();
        QVERIFY(first->start(FakeStatusNotifierWatcher::Ownership::replaceable));
        StatusItem ours;
        ours.show();
        QVERIFY(StatusNotifierItemClient::readNextItem(*first, 0));

        m_watcher = std::make_unique<FakeStatusNotifierWatcher>();
        QVERIFY(m_watcher->start(ownership));
        if (ownership == FakeStatusNotifierWatcher::Ownership::queued)
            first.reset();
        QVERIFY(StatusNotifierItemClient::readNextItem(*m_watcher, 0));
        QVERIFY(m_watcher->ownsName());
        QCOMPARE(m_watcher->items(), QStringList{ours.statusNotifierItem()->serviceName()});
    }

    // The icon's files are the program's own and go with the item.
    void theIconFolderGoesWithTheItem()
    {
        QString themePath;
        {
            StatusItem ours;
            const auto item = registerAndRead([&] { ours.show(); });
            QVERIFY(item);
            themePath = item->itemProperty(QStringLiteral("IconThemePath")).toString();
            QVERIFY(QFileInfo::exists(themePath));
        }
        QVERIFY(!QFileInfo::exists(themePath));
        QVERIFY(!QFileInfo::exists(QFileInfo(themePath).path()));
    }

    // Hosts draw the menu themselves from com.canonical.dbusmenu: they say when they are about
    // to show it, read it again after LayoutUpdated, and send "clicked" for the chosen entry.
    void theMenuAsHostsDrawIt_data()
    {
        QTest::addColumn<bool>("clickInAGroup");
        QTest::newRow("a click with Event") << false;
        QTest::newRow("a click with EventGroup (Xfce's panel)") << true;
    }

    void theMenuAsHostsDrawIt()
    {
        QFETCH(bool, clickInAGroup);
        QAction quit(QStringLiteral("退出 Kestrion"));
        QSignalSpy quits(&quit, &QAction::triggered);
        StatusItem ours(&quit);
        QSignalSpy menuRequests(&ours, &StatusItem::menuRequested);
        const auto item = registerAndRead([&] { ours.show(); });
        QVERIFY(item);
        QCOMPARE(item->menuItems().size(), 2);
        QCOMPARE(item->menuItems().first().label, QStringLiteral("查看行情"));
        QCOMPARE(item->menuItems().last().label, QStringLiteral("退出 Kestrion"));
        QCOMPARE(StatusNotifierItemClient::describe(item->menuItemProperties(item->menuItems().last().id)),
                 StatusNotifierItemClient::describe(item->menuItems().last().properties));

        QVERIFY(item->menuAboutToShow());
        QCOMPARE(menuRequests.count(), 1);

        quit.setEnabled(false);
        QTRY_COMPARE(item->layoutUpdates(), 1);
        QCOMPARE(item->menuItems().last().enabled, false);
        quit.setEnabled(true);
        QTRY_COMPARE(item->layoutUpdates(), 2);
        QCOMPARE(item->menuItems().last().enabled, true);

        QVERIFY(item->clickMenuItem(QStringLiteral("退出 Kestrion"), clickInAGroup));
        QTRY_COMPARE(quits.count(), 1);
    }

    // A host that draws no menu of its own asks the item with ContextMenu to show it.
    void aHostWithoutMenusGetsTheMenuAtItsPoint()
    {
        StatusItem ours;
        QSignalSpy menuRequests(&ours, &StatusItem::menuRequested);
        const auto item = registerAndRead([&] { ours.show(); });
        QVERIFY(item);
        const QPoint point(300, 40);
        QVERIFY(item->contextMenu(point.x(), point.y()));
        QTRY_VERIFY(ours.menu()->isVisible());
        QVERIFY(menuRequests.count() >= 1);
        QCOMPARE(ours.menu()->pos(), point);
        ours.menu()->hide();
    }
};

KESTRION_XVFB_TEST_MAIN(StatusItemTest)
#include "tst_StatusItem.moc"
