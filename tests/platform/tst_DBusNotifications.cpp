/*
 * Drives StockAlertNotificationService and its DBusNotifications backend against a
 * FakeNotificationServer on the session bus, so the run needs a session bus such as one from
 * dbus-run-session. The tests cover the arguments of the Notify call, the retry without a picture
 * when the server refuses one, replacement of a rule's earlier notification, action clicks,
 * authorization, hung servers, body text and opening the desktop's notification settings. Tests
 * build the server and the service through helpers, and cleanup tears both down after every test,
 * so no state carries into the next test. Delivery is awaited by spinning the event loop, which
 * lets the fake server answer on the same thread.
 */
#include "alerts/StockAlertNotificationService.h"
#include "platform/DBusNotifications.h"

#include "support/FakeNotificationServer.h"
#include "support/PrivateBus.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFile>
#include <QLocale>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>

using namespace std::chrono_literals;

namespace {

// Rule and stock IDs are fresh random UUIDs, so two rules built with equal arguments are still
// distinct rules with distinct notification identifiers.
StockAlertRule makeRule(StockAlertCondition condition, double threshold)
{
    return StockAlertRule{QUuid::createUuid(), QUuid::createUuid(), condition, threshold, false, 100, 200.0};
}

// The stock shares the rule's stockID, so an action click can be matched to the rule's stock; only
// the name varies between tests.
Stock stockOf(const StockAlertRule &rule, const QString &name)
{
    return Stock{rule.stockID, QStringLiteral("600519"), name, StockMarket::shanghai, 0, 100};
}

// Only price and changePercent are set; the notification text is built from these and the rule.
StockQuote quoteAt(double price, double changePercent)
{
    StockQuote quote;
    quote.price = price;
    quote.changePercent = changePercent;
    return quote;
}

// Owner-execute lets the shell script be found and started as a program through PATH.
void writeExecutable(const QString &path, const QByteArray &script)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(script);
    file.close();
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
}

} // namespace

class TestDBusNotifications : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeNotificationServer> m_server;
    // Rebuilt by startService with a new DBusNotifications backend, so each test starts with no
    // remembered notification IDs.
    std::unique_ptr<StockAlertNotificationService> m_service;
    // Stock IDs handed to the open-stock callback, in order of the clicks that produced them.
    QList<QUuid> m_opened;

    // Tests that skip this have no owner of the notification name on the bus, which is how the
    // no-server cases are made.
    void startServer()
    {
        m_server = std::make_unique<FakeNotificationServer>();
        QVERIFY(m_server->start());
    }

    // The timeout bounds each backend call; the hung-server rows use 100 ms so delivery finishes
    // well inside deliver's 5 s wait.
    void startService(std::chrono::milliseconds timeout = 2s)
    {
        m_service = std::make_unique<StockAlertNotificationService>(
            std::make_unique<DBusNotifications>(QDBusConnection::sessionBus(), timeout));
        m_service->setOnOpenStock([this](QUuid stockID) { m_opened.append(stockID); });
    }

    // QCoro::connect runs the lambda when the delivery task finishes, and QTRY_VERIFY_WITH_TIMEOUT
    // spins the event loop meanwhile, so the bus replies can arrive; the test fails after 5 s.
    void deliver(const StockAlertRule &rule, const Stock &stock, const StockQuote &quote)
    {
        bool done = false;
        QCoro::connect(m_service->deliver(rule, stock, quote), this, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Body numbers follow the default locale; pinning en-US fixes the grouping, e.g. a
        // threshold of 1000 shows as "1,000.00" in the price above row.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "run the tests under dbus-run-session");
    }

    // The service goes first, so its backend is gone before the fake server leaves the bus.
    void cleanup()
    {
        m_service.reset();
        m_server.reset();
        m_opened.clear();
    }

    void testBusCanStartNoProgramOfTheHost()
    {
        // Otherwise a desktop's notification daemon installed on the machine would count as a
        // server, and the rows without one below would read "allowed".
        QCOMPARE(PrivateBus::activatableNames(QDBusConnection::sessionBus()),
                 QStringList{QStringLiteral("org.freedesktop.DBus")});
    }

    // Checks every argument of a first Notify call: no notification to replace, a default action
    // plus its label, exactly three hints, and an expire timeout of -1, which leaves the duration
    // to the server.
    void notifyCall()
    {
        startServer();
        startService();
        const StockAlertRule rule = makeRule(StockAlertCondition::percentRise, 3);
        deliver(rule, stockOf(rule, QStringLiteral("贵州茅台")), quoteAt(1700, 3.46));

        QCOMPARE(m_server->notifications.size(), 1);
        const FakeNotificationServer::Notification &sent = m_server->notifications.first();
        QCOMPARE(sent.appName, QStringLiteral("Kestrion"));
        QCOMPARE(sent.replacesID, 0u);
        QCOMPARE(sent.icon, QStringLiteral("io.kestrion.Kestrion"));
        QCOMPARE(sent.summary, QStringLiteral("贵州茅台 已达到提醒条件"));
        QCOMPARE(sent.body, QStringLiteral("涨幅达到 +3.00%，当前值 +3.46%"));
        QCOMPARE(sent.actions, (QStringList{QStringLiteral("default"), QStringLiteral("查看")}));
        QCOMPARE(
            sent.hints.keys(),
            (QStringList{QStringLiteral("image-data"), QStringLiteral("suppress-sound"), QStringLiteral("urgency")}));
        // The hint types are checked as well as the values: urgency must arrive as a byte and
        // suppress-sound as a boolean.
        QCOMPARE(sent.hints.value(QStringLiteral("urgency")).metaType(), QMetaType::fromType<uchar>());
        QCOMPARE(sent.hints.value(QStringLiteral("urgency")).value<uchar>(), uchar(0));
        QCOMPARE(sent.hints.value(QStringLiteral("suppress-sound")).metaType(), QMetaType::fromType<bool>());
        QCOMPARE(sent.hints.value(QStringLiteral("suppress-sound")).toBool(), true);
        QCOMPARE(sent.expireTimeout, -1);
    }

    void notificationShowsTheLogoWithoutAnInstalledIcon()
    {
        // The icon name finds nothing before an installation: the picture goes along with it,
        // on every notification.
        startServer();
        startService();
        // Two firings from separate rules show that the picture is sent with every notification,
        // not just the first one.
        for (const double price : {11.0, 12.0}) {
            const StockAlertRule rule = makeRule(StockAlertCondition::priceAbove, 10);
            deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(price, 0));
        }
        QCOMPARE(m_server->notifications.size(), 2);
        for (const FakeNotificationServer::Notification &sent : std::as_const(m_server->notifications)) {
            const QImage shown = FakeNotificationServer::image(sent.hints.value(QStringLiteral("image-data")));
            QVERIFY2(!shown.isNull(), "no picture a server can read");
            // Big enough for a server's icon, and no screenful of bytes on the bus.
            QCOMPARE(shown.width(), shown.height());
            QVERIFY2(shown.width() >= 32 && shown.width() <= 256, qPrintable(QString::number(shown.width())));

            // The reference is the logo SVG rendered at the received size with antialiasing onto a
            // transparent premultiplied image, then converted to RGBA8888, so its colours compare
            // like for like with the decoded hint.
            QSvgRenderer logo(QFINDTESTDATA("../../resources/KestrionLogo.svg"));
            QVERIFY(logo.isValid());
            QImage expected(shown.size(), QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            QPainter painter(&expected);
            painter.setRenderHint(QPainter::Antialiasing);
            logo.render(&painter);
            painter.end();
            expected.convertTo(QImage::Format_RGBA8888);
            // An opaque centre proves the reference really holds the logo, so the comparison
            // cannot pass on two empty images.
            QCOMPARE(expected.pixelColor(expected.rect().center()).alpha(), 255);
            for (int y = 0; y < shown.height(); ++y) {
                for (int x = 0; x < shown.width(); ++x) {
                    const QColor seen = shown.pixelColor(x, y);
                    const QColor drawn = expected.pixelColor(x, y);
                    // The largest difference over the four channels; a tolerance of 2 absorbs
                    // rounding, e.g. a seen red of 120 against a drawn 122 passes, but 123 fails.
                    const int difference =
                        std::max({std::abs(seen.red() - drawn.red()), std::abs(seen.green() - drawn.green()),
                                  std::abs(seen.blue() - drawn.blue()), std::abs(seen.alpha() - drawn.alpha())});
                    QVERIFY2(difference <= 2, qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
                }
            }
        }
    }

    void aServerThatRefusesThePictureShowsTheAlertWithoutIt()
    {
        startServer();
        // The fake server rejects any Notify call that carries image-data.
        m_server->refusedHints = {QStringLiteral("image-data")};
        startService();
        const StockAlertRule rule = makeRule(StockAlertCondition::percentRise, 3);
        deliver(rule, stockOf(rule, QStringLiteral("贵州茅台")), quoteAt(1700, 3.46));

        // The first attempt, with the picture, is recorded as refused; the one that gets shown is
        // the retry.
        QCOMPARE(m_server->refused.size(), 1);
        QVERIFY(m_server->refused[0].hints.contains(QStringLiteral("image-data")));
        QCOMPARE(m_server->notifications.size(), 1);
        const FakeNotificationServer::Notification shown = m_server->notifications[0];
        // The expected retry is the refused call minus image-data, with the server's new ID, so
        // the retry may differ in nothing but the picture.
        FakeNotificationServer::Notification expected = m_server->refused[0];
        expected.hints.remove(QStringLiteral("image-data"));
        expected.id = shown.id;
        QCOMPARE(shown.hints.keys(), expected.hints.keys());
        for (const QString &hint : expected.hints.keys())
            QCOMPARE(shown.hints.value(hint), expected.hints.value(hint));
        QCOMPARE(shown.appName, expected.appName);
        QCOMPARE(shown.replacesID, 0u);
        QCOMPARE(shown.icon, QStringLiteral("io.kestrion.Kestrion"));
        QCOMPARE(shown.summary, QStringLiteral("贵州茅台 已达到提醒条件"));
        QCOMPARE(shown.body, QStringLiteral("涨幅达到 +3.00%，当前值 +3.46%"));
        QCOMPARE(shown.actions, (QStringList{QStringLiteral("default"), QStringLiteral("查看")}));
        QCOMPARE(shown.expireTimeout, expected.expireTimeout);

        // It opens its stock, and the rule's next firing replaces it.
        m_server->invokeAction(shown.id);
        QTRY_COMPARE(m_opened, QList<QUuid>{rule.stockID});
        deliver(rule, stockOf(rule, QStringLiteral("贵州茅台")), quoteAt(1750, 6.2));
        // The second firing tries the picture again and is refused again, hence two refusals and
        // two shown notifications.
        QCOMPARE(m_server->refused.size(), 2);
        QCOMPARE(m_server->notifications.size(), 2);
        QCOMPARE(m_server->notifications[1].replacesID, shown.id);
    }

    // Calls the backend directly because only notify() reports whether any attempt was accepted.
    void aServerThatRefusesEverythingIsAskedOnceMore()
    {
        startServer();
        m_server->refusesEverything = true;
        DBusNotifications notifications(QDBusConnection::sessionBus(), 2s);
        const StockAlertRule rule = makeRule(StockAlertCondition::priceAbove, 10);
        const DBusNotifications::Notification notification{
            StockAlertNotificationService::notificationIdentifier(rule), QStringLiteral("A 已达到提醒条件"),
            QStringLiteral("价格高于 10.00，当前值 11.00"), rule.stockID};
        QCOMPARE(QCoro::waitFor(notifications.notify(notification)), false);
        QCOMPARE(m_server->notifications.size(), 0);
        // Once more without the picture, and no more.
        QCOMPARE(m_server->refused.size(), 2);
        QVERIFY(m_server->refused[0].hints.contains(QStringLiteral("image-data")));
        QVERIFY(!m_server->refused[1].hints.contains(QStringLiteral("image-data")));
        QCOMPARE(m_server->refused[1].icon, QStringLiteral("io.kestrion.Kestrion"));
    }

    // Three firings: the other rule's notification replaces nothing, while the rule's second
    // firing replaces its first by the server's ID.
    void laterFiringReplacesTheRulesNotification()
    {
        startServer();
        startService();
        const StockAlertRule rule = makeRule(StockAlertCondition::priceAbove, 10);
        const StockAlertRule other = makeRule(StockAlertCondition::priceAbove, 10);
        deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(11, 0));
        deliver(other, stockOf(other, QStringLiteral("B")), quoteAt(11, 0));
        deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(12, 0));

        QCOMPARE(m_server->notifications.size(), 3);
        QCOMPARE(m_server->notifications[1].replacesID, 0u);
        QCOMPARE(m_server->notifications[2].replacesID, m_server->notifications[0].id);
        // The identifier is "stock-alert-" followed by the rule's UUID in upper case without
        // braces.
        QCOMPARE(QStringLiteral("stock-alert-") + rule.id.toString(QUuid::WithoutBraces).toUpper(),
                 StockAlertNotificationService::notificationIdentifier(rule));

        // Once the server has closed it, the rule's next notification is a new one.
        m_server->close(m_server->notifications[0].id);
        // The click on B's notification serves as a sync point: signals arrive in order, so once
        // B's stock is opened, the earlier close has been handled as well.
        m_server->invokeAction(m_server->notifications[1].id);
        QTRY_COMPARE(m_opened, QList<QUuid>{other.stockID});
        deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(13, 0));
        // After the close, the rule's fourth firing replaces nothing and starts a new
        // notification.
        QCOMPARE(m_server->notifications[3].replacesID, 0u);
    }

    void noActionsWithoutTheCapability()
    {
        startServer();
        // Capabilities without "actions" must lead to an empty actions list in the Notify call.
        m_server->capabilities = {QStringLiteral("body")};
        startService();
        const StockAlertRule rule = makeRule(StockAlertCondition::priceBelow, 8);
        deliver(rule, stockOf(rule, QStringLiteral("平安银行")), quoteAt(7.5, -1));
        QCOMPARE(m_server->notifications.size(), 1);
        QCOMPARE(m_server->notifications[0].actions, QStringList());
    }

    void clickOpensOnlyOurStock()
    {
        startServer();
        startService();
        const StockAlertRule rule = makeRule(StockAlertCondition::priceAbove, 10);
        deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(11, 0));

        // Another program's notification, then ours; signals arrive in order.
        m_server->invokeAction(m_server->notifications[0].id + 7);
        m_server->invokeAction(m_server->notifications[0].id);
        // Waiting for exactly one opened stock, which comes after the foreign ID's signal, shows
        // the foreign click was ignored and not merely late.
        QTRY_COMPARE(m_opened.size(), 1);
        QCOMPARE(m_opened.first(), rule.stockID);
    }

    // Without a server, refreshing yields denied; once the server is up, requesting yields
    // allowed, and authorizationChanged fires once for each change: unknown to denied, then denied
    // to allowed.
    void permissionFollowsTheServer()
    {
        startService();
        QSignalSpy changed(m_service.get(), &StockAlertNotificationService::authorizationChanged);
        QCOMPARE(m_service->authorization(), StockAlertAuthorization::unknown);
        QCOMPARE(QCoro::waitFor(m_service->refreshAuthorization()), StockAlertAuthorization::denied);
        QCOMPARE(m_service->authorization(), StockAlertAuthorization::denied);

        startServer();
        QCOMPARE(QCoro::waitFor(m_service->requestAuthorization()), StockAlertAuthorization::allowed);
        QCOMPARE(m_service->authorization(), StockAlertAuthorization::allowed);
        QCOMPARE(changed.count(), 2);
    }

    void serverTheBusCanStartCountsAsAllowed()
    {
        // Many desktops start their notification server only with the first notification: a
        // bus that knows how to start one allows notifications though nobody owns the name yet.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile service(dir.filePath(QStringLiteral("org.freedesktop.Notifications.service")));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write("[D-BUS Service]\nName=org.freedesktop.Notifications\nExec=/bin/false\n");
        service.close();
        QFile config(dir.filePath(QStringLiteral("bus.conf")));
        QVERIFY(config.open(QIODevice::WriteOnly));
        config.write(PrivateBus::configuration(dir.path()));
        config.close();

        // A private daemon reads a service file that names the notification service with
        // Exec=/bin/false; nothing is ever started, so only the bus's ability to start a server is
        // tested.
        PrivateBus daemon;
        const QString address = QString::fromStdString(daemon.start(config.fileName().toStdString()));
        QVERIFY(!address.isEmpty());
        {
            const QDBusConnection bus = QDBusConnection::connectToBus(address, QStringLiteral("activating-bus"));
            QVERIFY(bus.isConnected());
            StockAlertNotificationService service(std::make_unique<DBusNotifications>(bus, 2s));
            QCOMPARE(QCoro::waitFor(service.refreshAuthorization()), StockAlertAuthorization::allowed);
        }
        // Runs after the block has destroyed the service and the connection copy that use this
        // named connection.
        QDBusConnection::disconnectFromBus(QStringLiteral("activating-bus"));
    }

    // With no server on the bus, a delivery must still finish within deliver's 5 s.
    void deliveringWithoutServerCompletes()
    {
        startService();
        const StockAlertRule rule = makeRule(StockAlertCondition::priceAbove, 10);
        deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(11, 0));
    }

    void hungServerDoesNotHoldUpDelivery_data()
    {
        QTest::addColumn<QString>("silentMethod");
        QTest::addColumn<int>("notifyCalls");
        // A silent GetCapabilities means no Notify call is ever made, while a silent Notify is
        // recorded once even though it never answers.
        QTest::newRow("capabilities") << QStringLiteral("GetCapabilities") << 0;
        QTest::newRow("notify") << QStringLiteral("Notify") << 1;
    }

    void hungServerDoesNotHoldUpDelivery()
    {
        QFETCH(QString, silentMethod);
        QFETCH(int, notifyCalls);
        startServer();
        m_server->silentMethods = {silentMethod};
        startService(100ms);
        const StockAlertRule rule = makeRule(StockAlertCondition::priceAbove, 10);
        deliver(rule, stockOf(rule, QStringLiteral("A")), quoteAt(11, 0));
        QCOMPARE(m_server->notifications.size(), notifyCalls);
    }

    void bodies_data()
    {
        QTest::addColumn<StockAlertCondition>("condition");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("changePercent");
        QTest::addColumn<QString>("body");

        QTest::newRow("rise") << StockAlertCondition::percentRise << 3.0 << 10.0 << 3.46
                              << QStringLiteral("涨幅达到 +3.00%，当前值 +3.46%");
        QTest::newRow("fall") << StockAlertCondition::percentFall << 2.0 << 10.0 << -2.5
                              << QStringLiteral("跌幅达到 -2.00%，当前值 -2.50%");
        // A zero change shows as 0.00% with no sign, while the threshold keeps its plus, +0.50%.
        QTest::newRow("rise at zero") << StockAlertCondition::percentRise << 0.5 << 10.0 << 0.0
                                      << QStringLiteral("涨幅达到 +0.50%，当前值 0.00%");
        QTest::newRow("price below") << StockAlertCondition::priceBelow << 8.0 << 7.5 << -4.0
                                     << QStringLiteral("价格低于 8.00，当前值 7.50");
        QTest::newRow("price above") << StockAlertCondition::priceAbove << 1000.0 << 1234.5 << 5.0
                                     << QStringLiteral("价格高于 1,000.00，当前值 1,234.50");
    }

    void bodies()
    {
        QFETCH(StockAlertCondition, condition);
        QFETCH(double, threshold);
        QFETCH(double, price);
        QFETCH(double, changePercent);
        QFETCH(QString, body);
        QCOMPARE(StockAlertNotificationService::notificationBody(makeRule(condition, threshold),
                                                                 quoteAt(price, changePercent)),
                 body);
    }

    // Each row lists the settings programs on PATH, the XDG_CURRENT_DESKTOP value and the command
    // line expected to run, where an empty one means nothing can be opened.
    void notificationSettings_data()
    {
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QByteArray>("desktop");
        QTest::addColumn<QString>("started");

        const QStringList both{QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings")};
        QTest::newRow("GNOME") << both << QByteArray("GNOME") << QStringLiteral("gnome-control-center notifications");
        QTest::newRow("KDE") << both << QByteArray("KDE") << QStringLiteral("systemsettings kcm_notifications");
        // On a desktop with no matching program, the one installed program is used.
        QTest::newRow("only KDE's") << QStringList{QStringLiteral("systemsettings")} << QByteArray("XFCE")
                                    << QStringLiteral("systemsettings kcm_notifications");
        QTest::newRow("none") << QStringList{} << QByteArray("GNOME") << QString();
    }

    void notificationSettings()
    {
        QFETCH(QStringList, installed);
        QFETCH(QByteArray, desktop);
        QFETCH(QString, started);

        QTemporaryDir bin;
        const QString log = bin.filePath(QStringLiteral("started.log"));
        for (const QString &program : installed) {
            // Each stub logs its base name and arguments to started.log, e.g. "systemsettings
            // kcm_notifications".
            writeExecutable(bin.filePath(program), "#!/bin/sh\necho \"${0##*/} $*\" > '" + log.toUtf8() + "'\n");
        }
        const QByteArray oldPath = qgetenv("PATH");
        const QByteArray oldDesktop = qgetenv("XDG_CURRENT_DESKTOP");
        // PATH holds only the stub directory, so only the listed programs can be found; both
        // variables are restored right after the call.
        qputenv("PATH", bin.path().toUtf8());
        qputenv("XDG_CURRENT_DESKTOP", desktop);
        startService();
        const bool opened = m_service->openNotificationSettings();
        qputenv("PATH", oldPath);
        qputenv("XDG_CURRENT_DESKTOP", oldDesktop);

        // The call must report success exactly when a command is expected.
        QCOMPARE(opened, !started.isEmpty());
        if (started.isEmpty())
            return;
        const auto startedCommand = [&log] {
            QFile file(log);
            return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll().trimmed()) : QString();
        };
        // The started program may run after openNotificationSettings returns, so the log is read
        // again until it matches.
        QTRY_COMPARE(startedCommand(), started);
    }
};

QTEST_GUILESS_MAIN(TestDBusNotifications)
#include "tst_DBusNotifications.moc"
