/*
 * Tests how the application chooses a light or dark palette. SystemColorScheme reads the
 * color-scheme setting from the desktop portal's Settings interface over the session bus and
 * listens for SettingChanged signals. AppAppearance combines that answer with an optional
 * preferred scheme, applies the matching AppPalettes palette to QApplication, and uses the Fusion
 * style. FakePortal serves the portal on its own bus connection, so each test controls the answer,
 * can withhold it, or can emit changes.
 */
#include "platform/AppAppearance.h"
#include "platform/SystemColorScheme.h"
#include "support/IsolatedDesktop.h"
#include "ui/AppPalettes.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <optional>

namespace {

// Standard portal names. The fake registers this service and object path so SystemColorScheme's
// calls on the session bus reach it.
const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");

/// The desktop portal's Settings interface as far as the colour scheme goes. `value` empty
/// answers "no such setting"; `silent` never answers at all.
class FakePortal final : public QDBusVirtualObject
{
public:
    // Each fake gets its own named connection, so a later fake can claim the service name once an
    // earlier one has released it.
    explicit FakePortal(const QString &connectionName)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
    }
    // Releasing the name and the object, then disconnecting, frees the service for the next test's
    // portal.
    ~FakePortal() override
    {
        m_bus.unregisterService(portalService);
        m_bus.unregisterObject(portalPath);
        QDBusConnection::disconnectFromBus(m_bus.name());
    }

    // Fails if either the object path or the service name cannot be registered, for instance while
    // another connection still owns the name.
    bool start() { return m_bus.registerVirtualObject(portalPath, this) && m_bus.registerService(portalService); }

    // An empty value makes Read answer NotFound. These fields are set by the test before the
    // reader asks.
    std::optional<uint> value;
    bool silent = false;
    // Counts every Read, including unanswered ones. The tests expect exactly one read per
    // SystemColorScheme.
    int reads = 0;

    void emitChange(const QString &group, const QString &key, uint newValue)
    {
        QDBusMessage signal =
            QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        // The signal carries group, key and a single variant, unlike Read's doubly wrapped reply.
        signal << group << key << QVariant::fromValue(QDBusVariant(newValue));
        m_bus.send(signal);
    }

    QString introspect(const QString &) const override
    {
        return QStringLiteral(
            "<interface name=\"org.freedesktop.portal.Settings\">"
            "<method name=\"Read\"><arg type=\"s\" direction=\"in\"/><arg type=\"s\" direction=\"in\"/>"
            "<arg type=\"v\" direction=\"out\"/></method>"
            "<signal name=\"SettingChanged\"><arg type=\"s\"/><arg type=\"s\"/><arg type=\"v\"/></signal>"
            "</interface>");
    }

    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        // Returning false for any other member leaves the bus to reject the call.
        if (message.member() != QLatin1String("Read"))
            return false;
        ++reads;
        if (silent) {
            // A delayed reply stops Qt from sending an automatic one. None is ever sent, so the
            // caller never gets an answer.
            message.setDelayedReply(true);
            return true;
        }
        const QStringList args{message.arguments().value(0).toString(), message.arguments().value(1).toString()};
        // Any other group or key, or an unset value, gets NotFound, which the tests treat as the
        // setting being missing.
        if (!value
            || args != QStringList{QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme")}) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"),
                                                     QStringLiteral("Requested setting not found")));
            return true;
        }
        // The portal's Read wraps the value in a second variant.
        const QVariant inner = QVariant::fromValue(QDBusVariant(*value));
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(inner))));
        return true;
    }

private:
    QDBusConnection m_bus;
};

// Reads the application-wide palette, which AppAppearance replaces when the scheme changes.
QColor windowColor()
{
    return QApplication::palette().color(QPalette::Window);
}

} // namespace

class AppAppearanceTest final : public QObject
{
    Q_OBJECT

private:
    int m_portals = 0;
    // The counter gives each connection a unique name. A registration failure returns null, which
    // the caller's QVERIFY reports.
    std::unique_ptr<FakePortal> newPortal()
    {
        auto portal = std::make_unique<FakePortal>(QStringLiteral("portal-%1").arg(++m_portals));
        if (!portal->start())
            return nullptr;
        return portal;
    }

private Q_SLOTS:
    void followsThePortalsAnswer_data()
    {
        QTest::addColumn<std::optional<uint>>("portalValue");
        QTest::addColumn<PaletteScheme>("expected");
        // Traced: 1 gives dark. 2, 0 and the unknown 7 give light. A NotFound reply also gives
        // light, but with hasAnswer false.
        QTest::newRow("prefer dark") << std::optional<uint>(1) << PaletteScheme::dark;
        QTest::newRow("prefer light") << std::optional<uint>(2) << PaletteScheme::light;
        QTest::newRow("no preference") << std::optional<uint>(0) << PaletteScheme::light;
        QTest::newRow("unknown value") << std::optional<uint>(7) << PaletteScheme::light;
        QTest::newRow("setting missing") << std::optional<uint>() << PaletteScheme::light;
    }

    void followsThePortalsAnswer()
    {
        QFETCH(std::optional<uint>, portalValue);
        QFETCH(PaletteScheme, expected);
        auto portal = newPortal();
        QVERIFY(portal);
        portal->value = portalValue;

        SystemColorScheme system(QDBusConnection::sessionBus(), 1000);
        AppAppearance appearance(&system);
        // QTRY_ spins the event loop until the asynchronous Read has arrived at the fake.
        QTRY_COMPARE(portal->reads, 1);
        QTRY_COMPARE(system.hasAnswer(), portalValue.has_value());
        QCOMPARE(system.scheme(), expected);
        QCOMPARE(appearance.effectiveScheme(), expected);
        QCOMPARE(windowColor(), AppPalettes::forScheme(expected).color(QPalette::Window));
        // Fusion is expected for every scheme, not only dark.
        QCOMPARE(QApplication::style()->name().toLower(), QStringLiteral("fusion"));
    }

    void followsChangesWhileRunning()
    {
        auto portal = newPortal();
        QVERIFY(portal);
        portal->value = 2;
        SystemColorScheme system(QDBusConnection::sessionBus(), 1000);
        AppAppearance appearance(&system);
        QTRY_VERIFY(system.hasAnswer());
        QCOMPARE(appearance.effectiveScheme(), PaletteScheme::light);

        QSignalSpy changed(&appearance, &AppAppearance::effectiveSchemeChanged);
        // Wrong group, then wrong key, then the real setting: only the last may change the scheme,
        // so changed fires exactly once.
        portal->emitChange(QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("color-scheme"), 1);
        portal->emitChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 1);
        portal->emitChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        QTRY_COMPARE(appearance.effectiveScheme(), PaletteScheme::dark);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(windowColor(), AppPalettes::dark().color(QPalette::Window));

        // A fixed choice ignores the desktop until "follow the system" is chosen again.
        appearance.setPreferredScheme(PaletteScheme::light);
        QCOMPARE(windowColor(), AppPalettes::light().color(QPalette::Window));
        portal->emitChange(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
        // SystemColorScheme still follows the desktop while a fixed choice is set. The short wait
        // lets any queued signal run before checking that the appearance stayed light.
        QTRY_COMPARE(system.scheme(), PaletteScheme::dark);
        QTest::qWait(20);
        QCOMPARE(appearance.effectiveScheme(), PaletteScheme::light);
        // Going back to following the system applies the already known dark answer at once,
        // without a new read.
        appearance.setPreferredScheme(std::nullopt);
        QCOMPARE(appearance.effectiveScheme(), PaletteScheme::dark);
        QCOMPARE(windowColor(), AppPalettes::dark().color(QPalette::Window));
    }

    void choosingASchemeRepaints_data()
    {
        QTest::addColumn<std::optional<PaletteScheme>>("choice");
        QTest::addColumn<PaletteScheme>("expected");
        QTest::newRow("light") << std::optional<PaletteScheme>(PaletteScheme::light) << PaletteScheme::light;
        QTest::newRow("dark") << std::optional<PaletteScheme>(PaletteScheme::dark) << PaletteScheme::dark;
        // With no fake portal running, following the system falls back to light.
        QTest::newRow("follow system without portal") << std::optional<PaletteScheme>() << PaletteScheme::light;
    }

    void choosingASchemeRepaints()
    {
        QFETCH(std::optional<PaletteScheme>, choice);
        QFETCH(PaletteScheme, expected);
        SystemColorScheme system(QDBusConnection::sessionBus(), 1000);
        AppAppearance appearance(&system);
        appearance.setPreferredScheme(choice);
        QCOMPARE(appearance.effectiveScheme(), expected);
        QCOMPARE(windowColor(), AppPalettes::forScheme(expected).color(QPalette::Window));
        // Guards that the two palettes differ, so the window-colour checks cannot pass for the
        // wrong scheme.
        QVERIFY(AppPalettes::light().color(QPalette::WindowText) != AppPalettes::dark().color(QPalette::WindowText));
    }

    void aPortalThatNeverAnswersLeavesLight()
    {
        auto portal = newPortal();
        QVERIFY(portal);
        portal->silent = true;
        // The wait afterwards is twice the constructor's 150, yet there is still no answer and the
        // scheme stays light.
        SystemColorScheme system(QDBusConnection::sessionBus(), 150);
        AppAppearance appearance(&system);
        QTRY_COMPARE(portal->reads, 1);
        QTest::qWait(300);
        QVERIFY(!system.hasAnswer());
        QCOMPARE(appearance.effectiveScheme(), PaletteScheme::light);
    }
};

KESTRION_PRIVATE_BUS_TEST_MAIN(AppAppearanceTest)
#include "tst_AppAppearance.moc"
