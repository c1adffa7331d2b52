/*
 * Checks that TerminationSignals reports SIGTERM, SIGINT and SIGHUP through received with the
 * signal number, and that the application then leaves exec() the normal way, returning 0 with
 * aboutToQuit emitted.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cerrno>
#include <csignal>

class TerminationSignalsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalQuitsTheEventLoopCleanly_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void signalQuitsTheEventLoopCleanly()
    {
        QFETCH(int, signalNumber);
        TerminationSignals handler;
        QSignalSpy received(&handler, &TerminationSignals::received);
        bool cleanedUp = false;
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [&] { cleanedUp = true; });
        // Raised once exec() runs, so the handler reacts inside a live event loop.
        QTimer::singleShot(0, this, [signalNumber] { ::raise(signalNumber); });
        QTimer safety;
        safety.setSingleShot(true);
        // A hung run ends with 99, which the comparison with 0 reports as a failure.
        connect(&safety, &QTimer::timeout, QCoreApplication::instance(), [] { QCoreApplication::exit(99); });
        safety.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(received.count(), 1);
        QCOMPARE(received.first().first().toInt(), signalNumber);
        QVERIFY(cleanedUp);
        // The lambda holds a reference to a local; dropping the connection keeps a later quit from
        // touching it.
        disconnect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, nullptr);
    }

    void theHandlerLeavesErrnoAsItFoundIt()
    {
        // A burst the event loop does not drain fills the handler's pipe, so that its write()
        // fails and sets errno; the interrupted code must still see its own errno afterwards.
        TerminationSignals handler;
        // No events are processed in this loop, so nothing drains what the handler writes.
        for (int i = 0; i < 100000; ++i) {
            errno = 0;
            ::raise(SIGHUP);
            QCOMPARE(errno, 0);
        }
    }
};

QTEST_GUILESS_MAIN(TerminationSignalsTest)
#include "tst_TerminationSignals.moc"
