#include "statusbar/StatusItem.h"

#include "support/FakeStatusNotifierWatcher.h"
#include "support/IsolatedDesktop.h"
#include "support/StatusNotifierItemClient.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTest>

#include <functional>
#include <memory>

namespace {

/// A change to a tray icon after it registered, made alike to ours and to the plain one.
using IconChange = std::function<void(QSystemTrayIcon &)>;

QIcon plainSquare(const QColor &color)
{
    QPixmap pixmap(22, 22);
    pixmap.fill(color);
    return QIcon(pixmap);
}

} // namespace

Q_DECLARE_METATYPE(IconChange)

class StatusItemTest final : public QObject
{
    Q_OBJECT

private:
    FakeStatusNotifierWatcher m_watcher;

    /// Shows `show`'s icon and reads it as a panel does once it registered.
    std::unique_ptr<StatusNotifierItemClient> registerAndRead(const std::function<void()> &show)
    {
        const qsizetype before = m_watcher.items().size();
        show();
        return StatusNotifierItemClient::readNextItem(m_watcher, before);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_watcher.start());
        QVERIFY(QSystemTrayIcon::isSystemTrayAvailable());
    }

    void cleanupTestCase() { m_watcher.stop(); }

    // A panel reads an item with GetAll, at registration and after each New* signal; whatever
    // goes between Qt's tray and the bus, the panel must read what it reads of a plain
    // QSystemTrayIcon with the same icon, tooltip and menu, in the same D-Bus types.
    void thePanelReadsTheItemAsAPlainQtOne_data()
    {
        QTest::addColumn<IconChange>("change");
        QTest::newRow("as registered") << IconChange();
        QTest::newRow("a new tooltip (NewToolTip)")
            << IconChange([](QSystemTrayIcon &icon) { icon.setToolTip(QStringLiteral("Kestrion · 已暂停")); });
        QTest::newRow("a new icon (NewIcon)")
            << IconChange([](QSystemTrayIcon &icon) { icon.setIcon(plainSquare(Qt::darkGreen)); });
    }

    void thePanelReadsTheItemAsAPlainQtOne()
    {
        QFETCH(IconChange, change);

        StatusItem ours;
        const auto ourItem = registerAndRead([&] { ours.show(); });
        QVERIFY(ourItem);
        QSystemTrayIcon plain(StatusItem::icon());
        QMenu plainMenu;
        const QAction *ourQuit = ours.menu()->actions().constFirst();
        plainMenu.addAction(ourQuit->text())->setShortcut(ourQuit->shortcut());
        plain.setToolTip(ours.trayIcon()->toolTip());
        plain.setContextMenu(&plainMenu);
        const auto plainItem = registerAndRead([&] { plain.show(); });
        QVERIFY(plainItem);

        if (change) {
            change(*ours.trayIcon());
            change(plain);
            // Each New* signal makes the panel read the whole item again.
            QVERIFY(ourItem->waitForReads(2));
            QVERIFY(plainItem->waitForReads(2));
        }

        const QVariantMap expected = plainItem->properties();
        const QVariantMap read = ourItem->properties();
        QVERIFY(expected.contains(QStringLiteral("IconPixmap")));
        QCOMPARE(read.keys(), expected.keys());
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString got = StatusNotifierItemClient::describe(read.value(it.key()));
            QVERIFY2(got == StatusNotifierItemClient::describe(it.value()),
                     qPrintable(it.key() + QStringLiteral(": ") + got));
            // A host that asks for one property with Get reads the same.
            QCOMPARE(StatusNotifierItemClient::describe(ourItem->getProperty(it.key())), got);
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
};

KESTRION_XVFB_TEST_MAIN(StatusItemTest)
#include "tst_StatusItem.moc"
