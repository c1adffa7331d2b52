/*
 * Checks that startDetached runs a QCoro task that nobody awaits and logs whatever escapes it as
 * one warning under the given name. A std::exception is logged as "name failed: message" and
 * anything else as just "name failed". A task that ends normally logs nothing.
 */
#include "core/DetachedTask.h"

#include <QCoroTimer>
#include <QRegularExpression>
#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

struct NotAStandardError
{};

/// Fails as `kind` says, right away or after waiting for the event loop.
QCoro::Task<void> failing(QString kind, bool afterWaiting, bool *ran)
{
    if (afterWaiting)
        co_await QCoro::sleepFor(1ms);
    *ran = true;
    if (kind == u"standard")
        throw std::runtime_error("the service went away");
    if (kind == u"other")
        throw NotAStandardError();
}

} // namespace

class TestDetachedTask : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatEscapesIsLoggedUnderItsName_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("afterWaiting");
        QTest::addColumn<QString>("logged");
        QTest::newRow("standard error at once") << "standard" << false << "^The refresh failed: the service went away$";
        QTest::newRow("standard error later") << "standard" << true << "^The refresh failed: the service went away$";
        QTest::newRow("anything else later") << "other" << true << "^The refresh failed$";
    }

    void whatEscapesIsLoggedUnderItsName()
    {
        QFETCH(QString, kind);
        QFETCH(bool, afterWaiting);
        QFETCH(QString, logged);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(logged));
        bool ran = false;
        startDetached(failing(kind, afterWaiting, &ran), QStringLiteral("The refresh"));
        // ignoreMessage fails the test if the expected warning never arrives, so waiting on ran is
        // enough here.
        QTRY_VERIFY_WITH_TIMEOUT(ran, 20000);
    }

    void aTaskThatEndsWellLogsNothing()
    {
        // The pattern matches any non-empty message, so any warning at all fails this test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
        bool ran = false;
        startDetached(failing(QStringLiteral("none"), true, &ran), QStringLiteral("The refresh"));
        QTRY_VERIFY_WITH_TIMEOUT(ran, 20000);
    }
};

QTEST_GUILESS_MAIN(TestDetachedTask)
#include "tst_DetachedTask.moc"
