/*
 * Drives the alert center pane through a Harness of real stores with quotes and a notifier that
 * the test answers by hand. Each test sets up stocks, quotes and rules first, opens the pane with
 * makeView, then clicks its switches and buttons with QTest and checks both the rows on screen and
 * the state of the alert store. Setting the notifier's hold flag keeps a permission request open,
 * so a test can inspect the pane mid-request before calling release. QTRY_ checks wait for updates
 * the pane applies after the store changes, while plain checks assert what must already hold right
 * after a click.
 */
#include "AlertViewsHarness.h"

#include "mainwindow/alerts/AlertCenterCards.h"
#include "mainwindow/alerts/AlertCenterView.h"
#include "mainwindow/alerts/AlertRowIconButton.h"
#include "mainwindow/alerts/AlertRuleList.h"
#include "mainwindow/alerts/StockAlertEditorPresenter.h"
#include "mainwindow/alerts/StockAlertEditorView.h"
#include "mainwindow/kit/KestrionGlassCard.h"
#include "mainwindow/kit/KestrionHeaderIconButton.h"
#include "mainwindow/kit/KestrionLabel.h"
#include "ui/ToggleSwitch.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace alertviewstest;

namespace {

// The reason the pane reports when switching a rule back on is refused because the current quote
// already meets it; aRefusedSwitchSnapsBack expects it in errorMessage.
const QString conditionMet = QStringLiteral("当前行情已经满足该条件，请调整提醒值。");
// The reason the pane reports when the master switch cannot go on while notifications are denied.
const QString permissionDenied = QStringLiteral("通知权限未开启，无法启用提醒。");

// Lists the status text of every row in the order the rule list shows them, so a whole column can
// be compared in one QCOMPARE.
QStringList statusTexts(const AlertCenterView &view)
{
    QStringList texts;
    for (const StockAlertRuleRow *row : view.ruleList()->rows())
        texts.append(row->statusText());
    return texts;
}

} // namespace

// m_settingsOpened counts calls to the settings opener handed to each view; init clears it so a
// test can expect exactly one call.
class TestAlertCenterView : public QObject
{
    Q_OBJECT

    int m_settingsOpened = 0;

    // settingsAvailable decides whether the pane gets a way to open the notification settings; the
    // opener given here only counts its calls.
    std::unique_ptr<AlertCenterView> makeView(Harness &harness, bool settingsAvailable = true)
    {
        auto view = std::make_unique<AlertCenterView>(
            *harness.store, *harness.alerts, harness.notifier,
            AlertCenterView::NotificationSettings{settingsAvailable, [this] { ++m_settingsOpened; }});
        view->resize(900, 700);
        view->show();
        // The pane must really be exposed for the isVisible checks to mean anything; if it is not,
        // this only warns, and the later visibility checks fail.
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("the pane did not show");
        // The first appearance refreshes the permission; let it land.
        QCoreApplication::processEvents();
        return view;
    }

private Q_SLOTS:
    // A fixed English locale keeps locale-dependent formatting in the row texts the same on every
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { m_settingsOpened = 0; }

    void emptyStateLeadsToTheStocks()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        // Starting in the alerts section makes the later switch to the watchlist section visible
        // in mainSectionID.
        harness.store->navigation().setMainSectionID(QStringLiteral("alerts"));
        auto view = makeView(harness);
        QVERIFY(view->emptyCard()->isVisible());
        QVERIFY(!view->rulesCard()->isVisible());

        QTest::mouseClick(view->emptyState()->stocksButton(), Qt::LeftButton);
        QCOMPARE(harness.store->navigation().mainSectionID(), QStringLiteral("watchlist"));

        // The first rule replaces the empty state, in place.
        harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // QTRY because the pane swaps the cards after the store reports the new rule, not inside
        // addRule.
        QTRY_VERIFY(view->rulesCard()->isVisible());
        QVERIFY(!view->emptyCard()->isVisible());
        QCOMPARE(view->ruleList()->rows().size(), 1);
        // Dividers sit only between rows: none for one row, two for three rows.
        QCOMPARE(view->ruleList()->dividerCount(), 0);
    }

    void rulesInOrderWithTheirStates()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10, 1.5)});
        const StockAlertRule first = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        const StockAlertRule second = harness.addRule(stock, StockAlertCondition::percentRise, 3, quoteOf(stock, 10));
        const StockAlertRule third = harness.addRule(stock, StockAlertCondition::priceBelow, 9, quoteOf(stock, 10));
        // waitForCompletion blocks until the store's switch-off finishes, so the pane opens with
        // the second rule already disabled.
        fixture::waitForCompletion(harness.alerts->setRuleEnabled(second, false, std::nullopt));
        auto view = makeView(harness);

        // Enabled first, later created first: third, first, then the switched-off second.
        const QList<StockAlertRuleRow *> rows = view->ruleList()->rows();
        QCOMPARE(rows.size(), 3);
        // The second rule was switched off, so it sorts last even though it is older than the
        // third.
        QCOMPARE(rows.at(0)->content().rule.id, third.id);
        QCOMPARE(rows.at(1)->content().rule.id, first.id);
        QCOMPARE(rows.at(2)->content().rule.id, second.id);
        QCOMPARE(view->ruleList()->dividerCount(), 2);
        // The two enabled rows share the armed status text; the switched-off row has its own.
        QCOMPARE(statusTexts(*view), (QStringList{"监控中", "监控中", "已停用"}));
        QCOMPARE(rows.at(0)->tone(), AlertRuleTone::armed);
        QVERIFY(rows.at(0)->enabledSwitch()->isChecked());
        QVERIFY(!rows.at(2)->enabledSwitch()->isChecked());

        // A quote that meets the first rule fires it: the row turns orange and moves to the end,
        // behind the later-created switched-off rule.
        harness.deliverQuotes({quoteOf(stock, 11.5, 1.5)});
        // 11.5 is above the first rule's 11, so it fires; QTRY waits until the list has moved it
        // to the last index.
        QTRY_COMPARE(view->ruleList()->rows().at(2)->content().rule.id, first.id);
        StockAlertRuleRow *fired = view->ruleList()->row(first.id);
        QCOMPARE(fired->tone(), AlertRuleTone::fired);
        QVERIFY(fired->statusText().startsWith(QStringLiteral("已触发 · ")));
        // A fired rule is no longer enabled, so its switch reads off.
        QVERIFY(!fired->enabledSwitch()->isChecked());

        // With the master switch off every row is secondary; an armed rule says why it waits.
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(false));
        QTRY_COMPARE(statusTexts(*view).first(), QStringLiteral("总开关已关闭"));
        for (const StockAlertRuleRow *row : view->ruleList()->rows())
            QCOMPARE(row->tone(), AlertRuleTone::secondary);
        // After the firing the order is third, second, first, so index 1 is the switched-off rule
        // and index 2 the fired one, whose fired text survives the master switch.
        QCOMPARE(statusTexts(*view).at(1), QStringLiteral("已停用"));
        QVERIFY(statusTexts(*view).at(2).startsWith(QStringLiteral("已触发 · ")));
    }

    // The rule for the second stock has no stock in the pane because that stock was never put on
    // the watchlist.
    void aRuleWhoseStockLeftCannotBeEdited()
    {
        const Stock watched = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        const Stock gone = stockOf(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Harness harness({watched});
        harness.deliverQuotes({quoteOf(watched, 10)});
        const StockAlertRule orphan = harness.addRule(gone, StockAlertCondition::priceAbove, 13, quoteOf(gone, 12));
        const StockAlertRule kept = harness.addRule(watched, StockAlertCondition::priceAbove, 11, quoteOf(watched, 10));
        auto view = makeView(harness);

        StockAlertRuleRow *row = view->ruleList()->row(orphan.id);
        QVERIFY(!row->content().stock);
        QVERIFY(!row->editButton()->isEnabled());
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        // A disabled button ignores the click, so no editor child is created.
        QVERIFY(!view->findChild<StockAlertEditorView *>());

        // A rule of a watched stock opens its editor from the row.
        QTest::mouseClick(view->ruleList()->row(kept.id)->editButton(), Qt::LeftButton);
        auto *editor = view->findChild<StockAlertEditorView *>();
        QVERIFY(editor);
        QCOMPARE(editor->ruleID(), std::optional<QUuid>(kept.id));
        // Closing the editor keeps it from lingering while the view and harness are torn down.
        editor->reject();
    }

    void aRefusedSwitchSnapsBack()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // 12 is above the rule's 11, so the rule fires and the store switches it off.
        harness.deliverQuotes({quoteOf(stock, 12)}); // fires the rule; the price stays above it
        QVERIFY(!harness.alerts->rules().first().isEnabled);
        auto view = makeView(harness);
        // Holding only now lets the refresh made on first appearance finish; only the request
        // started by the next click stays open.
        harness.notifier.hold = true;

        ToggleSwitch *toggle = view->ruleList()->row(rule.id)->enabledSwitch();
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The user's choice shows while the store asks for the permission...
        QVERIFY(harness.notifier.isHolding());
        // The switch shows the user's choice before the store has decided.
        QVERIFY(toggle->isChecked());
        // ...and the refusal puts the stored state back at once, with the reason.
        harness.notifier.release();
        // release answers synchronously here: no QTRY is needed to see the switch back off.
        QVERIFY(!toggle->isChecked());
        QCOMPARE(view->errorMessage(), std::optional<QString>(conditionMet));
        QVERIFY(!harness.alerts->rules().first().isEnabled);

        auto *alert = view->findChild<QMessageBox *>();
        QCOMPARE(alert->windowTitle(), QStringLiteral("无法更新提醒"));
        // The error box's first push button dismisses it, which is expected to clear errorMessage.
        QTest::mouseClick(alert->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_COMPARE(view->errorMessage(), std::optional<QString>());
    }

    void masterSwitchRefusedWhileNotificationsAreDenied()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(false));
        // Set before makeView so the refresh done on appearance reads denied, as the next check
        // confirms.
        harness.notifier.status = StockAlertAuthorization::denied;
        auto view = makeView(harness);
        // Denied, but the master switch is off: no warning.
        QCOMPARE(harness.alerts->authorization(), StockAlertAuthorization::denied);
        // The warning card needs both the master switch on and a denied permission; see the data
        // rows below.
        QVERIFY(!view->permissionCard()->isVisible());

        ToggleSwitch *master = view->masterSwitch()->enabledSwitch();
        QVERIFY(!master->isChecked());
        QTest::mouseClick(master, Qt::LeftButton);
        QVERIFY(!master->isChecked());
        QCOMPARE(view->errorMessage(), std::optional<QString>(permissionDenied));
        QVERIFY(!harness.alerts->isGloballyEnabled());

        // Allowed again: the switch goes on and stays on.
        view->findChild<QMessageBox *>()->close();
        harness.notifier.status = StockAlertAuthorization::allowed;
        QTest::mouseClick(master, Qt::LeftButton);
        // The store is enabled right after the click, while the switch may catch up later, hence
        // QTRY_VERIFY on the next line.
        QVERIFY(harness.alerts->isGloballyEnabled());
        QTRY_VERIFY(master->isChecked());
        QCOMPARE(view->masterSwitch()->explanation(),
                 QStringLiteral("静默监控，触发后仅收入通知中心，不显示横幅或播放声音"));
    }

    // Only the row with the switch on and the permission denied warns; an undecided permission
    // does not.
    void permissionWarningFollowsTheSwitchAndThePermission_data()
    {
        QTest::addColumn<bool>("masterSwitch");
        QTest::addColumn<StockAlertAuthorization>("permission");
        QTest::addColumn<bool>("warned");

        QTest::newRow("on, denied") << true << StockAlertAuthorization::denied << true;
        QTest::newRow("on, undecided") << true << StockAlertAuthorization::unknown << false;
        QTest::newRow("on, allowed") << true << StockAlertAuthorization::allowed << false;
        QTest::newRow("off, denied") << false << StockAlertAuthorization::denied << false;
    }

    void permissionWarningFollowsTheSwitchAndThePermission()
    {
        QFETCH(bool, masterSwitch);
        QFETCH(StockAlertAuthorization, permission);
        QFETCH(bool, warned);

        // No stocks or rules: the warning depends only on the switch and the permission.
        Harness harness({});
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(masterSwitch));
        harness.notifier.status = permission;
        // Coming on screen reads the permission afresh.
        auto view = makeView(harness);
        QCOMPARE(harness.alerts->authorization(), permission);
        QTRY_COMPARE(view->permissionCard()->isVisible(), warned);
    }

    // The settings button calls the opener once; the refresh button in the header reads the
    // permission again and hides the card once it is allowed.
    void permissionCardOpensTheSettingsAndRefreshes()
    {
        Harness harness({});
        harness.notifier.status = StockAlertAuthorization::denied;
        auto view = makeView(harness);
        QTRY_VERIFY(view->permissionCard()->isVisible());
        QTest::mouseClick(view->permissionRow()->settingsButton(), Qt::LeftButton);
        QCOMPARE(m_settingsOpened, 1);

        // Granted in the settings; the header button reads it again.
        harness.notifier.status = StockAlertAuthorization::allowed;
        QTest::mouseClick(view->permissionRefreshButton(), Qt::LeftButton);
        QCOMPARE(harness.alerts->authorization(), StockAlertAuthorization::allowed);
        QTRY_VERIFY(!view->permissionCard()->isVisible());

        // Without a settings program there is no button to press.
        Harness bare({});
        bare.notifier.status = StockAlertAuthorization::denied;
        auto plain = makeView(bare, false);
        QTRY_VERIFY(plain->permissionCard()->isVisible());
        QCOMPARE(plain->permissionRow()->settingsButton(), nullptr);
    }

    // A permission read begun while shown and answered after hide is dropped: authorization stays
    // unknown, as before any read.
    void aRefreshStartedOnScreenIsDroppedOffScreen()
    {
        Harness harness({});
        harness.notifier.hold = true;
        harness.notifier.status = StockAlertAuthorization::denied;
        auto view = makeView(harness);
        QVERIFY(harness.notifier.isHolding());
        view->hide();
        harness.notifier.release();
        QCOMPARE(harness.alerts->authorization(), StockAlertAuthorization::unknown);
    }

    // The checks read rules().first() as the rule added first, and expect the store to change
    // right after each click because nothing is held.
    void switchingAndDeletingFromTheRows()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        const StockAlertRule other = harness.addRule(stock, StockAlertCondition::priceBelow, 9, quoteOf(stock, 10));
        auto view = makeView(harness);

        QTest::mouseClick(view->ruleList()->row(rule.id)->enabledSwitch(), Qt::LeftButton);
        QVERIFY(!harness.alerts->rules().first().isEnabled);
        QTRY_COMPARE(view->ruleList()->row(rule.id)->statusText(), QStringLiteral("已停用"));
        QTest::mouseClick(view->ruleList()->row(rule.id)->enabledSwitch(), Qt::LeftButton);
        QVERIFY(harness.alerts->rules().first().isEnabled);

        // Deleting needs no confirmation and is saved.
        QTest::mouseClick(view->ruleList()->row(rule.id)->deleteButton(), Qt::LeftButton);
        QCOMPARE(harness.alerts->rules(), QList<StockAlertRule>{other});
        // savedRules reads what was written to disk, so the deletion is checked there as well as
        // in memory.
        QCOMPARE(harness.savedRules(), QList<StockAlertRule>{other});
        QTRY_COMPARE(view->ruleList()->rows().size(), 1);
        QCOMPARE(view->ruleList()->dividerCount(), 0);
    }

    // At 620 wide, each row must fit inside the pane with its delete button fully visible; the
    // long name is elided with a trailing ellipsis and the short one shown whole.
    void aLongNameIsCutShortAndKeepsTheControlsInView()
    {
        const Stock longName = stockOf(
            QStringLiteral("TSM"), QStringLiteral("Taiwan Semiconductor Manufacturing Company Limited Sponsored ADR"),
            StockMarket::unitedStates);
        const Stock shortName = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({longName, shortName});
        harness.deliverQuotes({quoteOf(longName, 100), quoteOf(shortName, 10)});
        const StockAlertRule cut =
            harness.addRule(longName, StockAlertCondition::priceAbove, 110, quoteOf(longName, 100));
        const StockAlertRule whole =
            harness.addRule(shortName, StockAlertCondition::priceAbove, 11, quoteOf(shortName, 10));
        auto view = makeView(harness);
        view->resize(620, 700);

        for (const StockAlertRule &rule : {cut, whole}) {
            StockAlertRuleRow *row = view->ruleList()->row(rule.id);
            QTRY_VERIFY(row->width() <= view->width());
            // mapTo with QPoint() gives the delete button's top-left in the pane's coordinates, so
            // its rect can be tested against view->rect().
            const QRect deleteButton(row->deleteButton()->mapTo(view.get(), QPoint()), row->deleteButton()->size());
            // On failure the message reports the row's width.
            QVERIFY2(view->rect().contains(deleteButton), qPrintable(QStringLiteral("%1 wide").arg(row->width())));
        }
        const QString shown = view->ruleList()->row(cut.id)->nameLabel()->shownText();
        QVERIFY(shown.endsWith(QStringLiteral("…")));
        QVERIFY(shown.startsWith(QStringLiteral("Taiwan")));
        QCOMPARE(view->ruleList()->row(whole.id)->nameLabel()->shownText(), QStringLiteral("贵州茅台"));
    }

    // A switch-on started from a row and still held when the pane is destroyed still completes in
    // the store once released.
    void aSwitchOutlivesThePane()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        fixture::waitForCompletion(harness.alerts->setRuleEnabled(rule, false, std::nullopt));
        auto view = makeView(harness);
        harness.notifier.hold = true;

        QTest::mouseClick(view->ruleList()->row(rule.id)->enabledSwitch(), Qt::LeftButton);
        QVERIFY(harness.notifier.isHolding());
        view.reset();
        harness.notifier.release();
        QVERIFY(harness.alerts->rules().first().isEnabled);
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestAlertCenterView)
#include "tst_AlertCenterView.moc"
