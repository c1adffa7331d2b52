/*
 * Checks that showMainWindow sets launchstate::mainWindowRequested before it calls the registered
 * MainWindowPresenter, and that it still sets the flag when no presenter is registered or the
 * registered one was destroyed. The flag and the registration are process-wide, so init() resets
 * both before every test.
 */
#include "core/LaunchState.h"
#include "core/MainWindowPresenter.h"

#include <QTest>

#include <memory>

namespace {
class RecordingPresenter final : public MainWindowPresenter
{
public:
    void presentMainWindow() override
    {
        ++calls;
        // Records the flag at the moment of the call, so the test can tell that it was set before
        // presenting, not after.
        flagSetBeforePresenting = launchstate::mainWindowRequested;
    }

    int calls = 0;
    bool flagSetBeforePresenting = false;
};
} // namespace

class TestShowMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // The flag and the registration outlive each test function; without this reset, results
        // would depend on the order the tests run in.
        launchstate::mainWindowRequested = false;
        setMainWindowPresenter(nullptr);
    }

    void flagsStartFalse()
    {
        // init() never resets this flag, so this checks its value at start-up.
        QVERIFY(!launchstate::launchedAsLoginItem);
    }

    void setsTheRequestBeforeThePresenterRuns()
    {
        RecordingPresenter presenter;
        setMainWindowPresenter(&presenter);
        showMainWindow();
        QCOMPARE(presenter.calls, 1);
        QVERIFY(presenter.flagSetBeforePresenting);
        showMainWindow();
        QCOMPARE(presenter.calls, 2);
        QVERIFY(launchstate::mainWindowRequested);
    }

    void withoutAPresenterStillEndsTheHiding()
    {
        showMainWindow();
        QVERIFY(launchstate::mainWindowRequested);
    }

    void aDestroyedPresenterIsNoLongerCalled()
    {
        auto presenter = std::make_unique<RecordingPresenter>();
        setMainWindowPresenter(presenter.get());
        presenter.reset();
        // Destroying the presenter is expected to clear its registration, leaving showMainWindow
        // nothing dangling to call.
        QCOMPARE(mainWindowPresenter(), nullptr);
        showMainWindow(); // must not touch the destroyed presenter
        QVERIFY(launchstate::mainWindowRequested);
    }
};

QTEST_GUILESS_MAIN(TestShowMainWindow)
#include "tst_ShowMainWindow.moc"
