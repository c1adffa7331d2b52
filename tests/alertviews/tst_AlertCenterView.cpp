/*
 * Drives the alert centre pane end to end through a Harness that supplies the store, the alerts
 * model, a notifier whose permission answers can be held and released, and a persistence file.
 * Each test slot builds its own Harness with stocks, quotes and rules, then calls makeView to show
 * a pane bound to them. It then works the pane with mouse, keyboard and accessibility calls,
 * checking the rule list's order, status texts, tones, built rows, layout metrics, error alerts
 * and the permission card. Helpers in the anonymous namespace read the list's rows, find a rule's
 * position in the model and test whether a widget lies inside the scroll viewport. The
 * m_settingsOpened counter, reset in init, records how often the pane's settings callback ran.
 */
#include "AlertViewsHarness.h"

#include "alertviews/AlertCenterCards.h"
#include "alertviews/AlertCenterView.h"
#include "alertviews/AlertRowIconButton.h"
#include "alertviews/AlertRuleList.h"
#include "alertviews/StockAlertEditorPresenter.h"
#include "alertviews/StockAlertEditorView.h"
#include "support/Children.h"
#include "ui/MessageAlert.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionHeaderIconButton.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionRowLayout.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace alertviewstest;

namespace {

// Error text the view is expected to report when a fired rule is switched on again while the
// current quote still meets its condition; the "refused" data row compares errorMessage against
// it.
const QString conditionMet = QStringLiteral("当前行情已经满足该条件，请调整提醒值。");
// Error text expected after pressing the master switch while the notifier reports the permission
// as denied.
const QString permissionDenied = QStringLiteral("通知权限未开启，无法启用提醒。");

// Looks the list up by the object name "ruleList", so each test that reads rows depends on that
// name staying as it is.
AlertRuleList *ruleList(const AlertCenterView &view)
{
    return fixture::child<AlertRuleList>(&view, "ruleList");
}

// Reads only the rows that currently exist as widgets, in display order. In a long list this
// covers just the part in or near view, so callers use it on short lists.
QStringList statusTexts(const AlertCenterView &view)
{
    QStringList texts;
    for (const StockAlertRuleRow *row : ruleList(view)->rows())
        texts.append(row->statusText());
    return texts;
}

/// `count` armed rules of one stock, far above its price of 10.
QList<StockAlertRule> addManyRules(Harness &harness, const Stock &stock, int count)
{
    // Thresholds rise by one from 100, so a count of 3 gives 100, 101 and 102. Every rule is
    // distinct and stays armed under the price of 10 used when it is created.
    QList<StockAlertRule> rules;
    for (int i = 0; i < count; ++i)
        rules.append(harness.addRule(stock, StockAlertCondition::priceAbove, 100 + i, quoteOf(stock, 10)));
    return rules;
}

// Searches the model's own list, whose order can differ from the list's display order, so ids
// found on screen are turned into model positions here.
qsizetype indexOfRule(const Harness &harness, const QUuid &ruleID)
{
    const QList<StockAlertRule> &rules = harness.alerts->rules();
    for (qsizetype index = 0; index < rules.size(); ++index) {
        if (rules.at(index).id == ruleID)
            return index;
    }
    // The -1 result lets delete checks compare directly. Callers that pass the result to
    // rules().at first wait until the rule is known to exist.
    return -1;
}

/// Whether the widget lies wholly within the pane's scrolling viewport.
bool inView(const AlertCenterView &view, const QWidget *widget)
{
    // Takes the first QScrollArea below the pane, which the tests treat as the one that scrolls
    // the rule list.
    const QScrollArea *scroll = view.findChild<QScrollArea *>();
    // Maps the widget's origin into viewport coordinates. A row scrolled partly past the top, say
    // at y -10, yields a rect the viewport does not contain, and the function returns false.
    const QRect shown(widget->mapTo(scroll->viewport(), QPoint()), widget->size());
    return scroll->viewport()->rect().contains(shown);
}

} // namespace

// QtTest fixture in which each private slot is one test case. A slot ending in _data supplies rows
// to the slot of the same name, which then runs once per row.
class TestAlertCenterView : public QObject
{
    Q_OBJECT

    int m_settingsOpened = 0;

    // Shows a pane on the harness's store, alerts and notifier. settingsAvailable decides whether
    // a settings callback is offered, and that callback only counts calls. The pane is returned as
    // a unique_ptr so a test can destroy it early, as aSwitchOutlivesThePane does.
    std::unique_ptr<AlertCenterView> makeView(Harness &harness, bool settingsAvailable = true)
    {
        auto view = std::make_unique<AlertCenterView>(
            *harness.store, *harness.alerts, harness.notifier,
            AlertCenterView::NotificationSettings{settingsAvailable, [this] { ++m_settingsOpened; }});
        // A fixed size keeps the row-fitting arithmetic and the geometry checks repeatable from
        // one machine to the next.
        view->resize(900, 700);
        view->show();
        // A failed exposure only warns, so the test goes on and fails on its own checks if the
        // pane really is missing.
        if (!QTest::qWaitForWindowExposed(view.get()))
            qWarning("the pane did not show");
        // The first appearance refreshes the permission; let it land.
        QCoreApplication::processEvents();
        return view;
    }

private Q_SLOTS:
    // Fixes the default QLocale once for the run, so text formatted through it does not vary with
    // the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Runs before each test function and each data row, so settings-callback counts never carry
    // over between cases.
    void init() { m_settingsOpened = 0; }

    // With no rules, the pane shows the empty card and a button that moves navigation to the
    // watchlist. The first rule added afterwards must swap the cards on the pane that is already
    // shown.
    void emptyStateLeadsToTheStocks()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        // Starting on the alerts section means the later comparison can only pass if the button
        // changed the section.
        harness.store->navigation().setMainSection(MainSection::alerts);
        auto view = makeView(harness);
        QVERIFY(fixture::child<KestrionGlassCard>(view.get(), "emptyCard")->isVisible());
        QVERIFY(!fixture::child<KestrionGlassCard>(view.get(), "rulesCard")->isVisible());

        QTest::mouseClick(fixture::child<QPushButton>(view.get(), "stocksButton"), Qt::LeftButton);
        QCOMPARE(harness.store->navigation().mainSection(), MainSection::watchlist);

        // The first rule replaces the empty state, in place.
        harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // QTRY polls until the pane has reacted to the model's change, up to the QTest timeout.
        QTRY_VERIFY(fixture::child<KestrionGlassCard>(view.get(), "rulesCard")->isVisible());
        QVERIFY(!fixture::child<KestrionGlassCard>(view.get(), "emptyCard")->isVisible());
        QCOMPARE(ruleList(*view)->contents().size(), 1);
        // The row comes with the card's layout.
        QTRY_COMPARE(ruleList(*view)->rows().size(), 1);
        // Dividers sit only between rows, so n rows give n - 1 dividers: none here, two in the
        // three-rule test.
        QCOMPARE(ruleList(*view)->dividerCount(), 0);
    }

    void rulesInOrderWithTheirStates()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        // A quote is delivered before the rules exist, so each row has a current value from the
        // start.
        harness.deliverQuotes({quoteOf(stock, 10, 1.5)});
        const StockAlertRule first = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        const StockAlertRule second = harness.addRule(stock, StockAlertCondition::percentRise, 3, quoteOf(stock, 10));
        const StockAlertRule third = harness.addRule(stock, StockAlertCondition::priceBelow, 9, quoteOf(stock, 10));
        // Switching the second rule off before the pane exists checks that the initial ordering
        // already places a disabled rule last.
        fixture::waitForCompletion(harness.alerts->setRuleEnabled(second, false, std::nullopt));
        auto view = makeView(harness);

        // Enabled first, later created first: third, first, then the switched-off second.
        const QList<StockAlertRuleRow *> rows = ruleList(*view)->rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0)->content().rule.id, third.id);
        QCOMPARE(rows.at(1)->content().rule.id, first.id);
        QCOMPARE(rows.at(2)->content().rule.id, second.id);
        QCOMPARE(ruleList(*view)->dividerCount(), 2);
        QCOMPARE(statusTexts(*view), (QStringList{"监控中", "监控中", "已停用"}));
        // The top row is the armed third rule, so it carries the armed tone while its switch is
        // checked.
        QCOMPARE(rows.at(0)->tone(), AlertRuleTone::armed);
        QVERIFY(rows.at(0)->enabledSwitch()->isChecked());
        QVERIFY(!rows.at(2)->enabledSwitch()->isChecked());

        // A quote that meets the first rule fires it: the row turns orange and moves to the end,
        // behind the later-created switched-off rule.
        harness.deliverQuotes({quoteOf(stock, 11.5, 1.5)});
        // A price of 11.5 passes the first rule's threshold of 11, stays above the third rule's 9,
        // and leaves the change at 1.5, under the second rule's 3. Only the first rule fires, so
        // only it should move.
        QTRY_COMPARE(ruleList(*view)->rows().at(2)->content().rule.id, first.id);
        StockAlertRuleRow *fired = ruleList(*view)->row(first.id);
        QCOMPARE(fired->tone(), AlertRuleTone::fired);
        QVERIFY(fired->statusText().startsWith(QStringLiteral("已触发 · ")));
        // Firing switches the rule off in the model, so its switch reads off even though the row's
        // tone is fired rather than a plain disabled one.
        QVERIFY(!fired->enabledSwitch()->isChecked());

        // With the master switch off every row is secondary; an armed rule says why it waits.
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(false));
        // The armed third rule is still at the top, and its status text changes to the master-off
        // wording. The disabled and fired rows keep their own texts, as the next two checks show.
        QTRY_COMPARE(statusTexts(*view).first(), QStringLiteral("总开关已关闭"));
        for (const StockAlertRuleRow *row : ruleList(*view)->rows())
            QCOMPARE(row->tone(), AlertRuleTone::secondary);
        QCOMPARE(statusTexts(*view).at(1), QStringLiteral("已停用"));
        QVERIFY(statusTexts(*view).at(2).startsWith(QStringLiteral("已触发 · ")));
    }

    void onlyTheRulesInViewHaveRows()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        // 120 rules are far more than a 700-high pane can show, so the list has to build rows only
        // for the rules near the viewport.
        const QList<StockAlertRule> rules = addManyRules(harness, stock, 120);
        auto view = makeView(harness);
        AlertRuleList *list = ruleList(*view);

        // The list is as tall as every rule, but only what the window shows is made of widgets.
        QCOMPARE(list->contents().size(), rules.size());
        // The list is sized as if every rule were laid out, so the scroll range reaches the last
        // rule even though few rows exist.
        QCOMPARE(list->height(), list->rowRect(rules.size() - 1).bottom() + 1);
        // The top of the second slot is one row plus one divider. The bound allows as many rows as
        // that pitch fits in the pane, plus three. For example, a pitch of 70 would give 700 / 70
        // + 3 = 13.
        const int slot = list->rowRect(1).top();
        const int fitting = view->height() / slot + 3;
        QVERIFY2(list->rows().size() <= fitting, qPrintable(QString::number(list->rows().size())));
        const QUuid firstID = list->contents().first().rule.id;
        const QUuid lastID = list->contents().last().rule.id;
        // The first row's pointer is kept so the next step can show that a quote updates this same
        // widget instead of replacing it.
        StockAlertRuleRow *top = list->row(firstID);
        QVERIFY(top);
        QVERIFY(!list->row(lastID));

        // A refresh changes the rows shown in place.
        harness.deliverQuotes({quoteOf(stock, 10.5)});
        // The new price reaching the old pointer, and row() still returning it, shows the widget
        // was updated in place.
        QTRY_COMPARE(top->content().quote->price, 10.5);
        QCOMPARE(list->row(firstID), top);

        // Scrolled to the end, the last rules have rows and the first ones none.
        QScrollBar *bar = view->findChild<QScrollArea *>()->verticalScrollBar();
        // Jumping to the maximum makes the list build rows for the last rules and release those at
        // the top.
        bar->setValue(bar->maximum());
        QTRY_VERIFY(list->row(lastID));
        QVERIFY(inView(*view, list->row(lastID)));
        QCOMPARE(list->row(lastID)->content(), list->contents().last());
        // Once scrolled away, the first rule has no row, and the row count stays within the same
        // bound as before.
        QVERIFY(!list->row(firstID));
        QVERIFY(list->rows().size() <= fitting);

        // Switching from a reused row switches the rule it shows now.
        QTest::mouseClick(list->row(lastID)->enabledSwitch(), Qt::LeftButton);
        // Goes through indexOfRule because the model's order differs from the list's display
        // order.
        QTRY_VERIFY(!harness.alerts->rules().at(int(indexOfRule(harness, lastID))).isEnabled);
        // Exactly one disabled rule shows that the click switched the rule the reused row shows
        // now, not the one it showed earlier.
        QCOMPARE(std::count_if(harness.alerts->rules().cbegin(), harness.alerts->rules().cend(),
                               [](const StockAlertRule &rule) { return !rule.isEnabled; }),
                 1);
    }

    void keyboardGoesThroughEveryRule()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        // Forty rules overflow the pane, so moving down with the keyboard also has to scroll rows
        // into view.
        addManyRules(harness, stock, 40);
        auto view = makeView(harness);
        // Key clicks are sent to the focus widget, which needs an active window. Hence the wait
        // for activation before any press.
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        AlertRuleList *list = ruleList(*view);
        // Turns the current focus back into the rule's display index by finding the built row that
        // contains it. It returns -1 while focus is outside every row.
        const auto focusedRule = [list]() -> qsizetype {
            for (StockAlertRuleRow *row : list->rows()) {
                if (row->isAncestorOf(QApplication::focusWidget()))
                    return list->indexOf(row->content().rule.id);
            }
            return -1;
        };
        // Each press goes to whatever holds focus at that moment, so the test follows focus as it
        // moves between rows.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };

        // The list's accessible children are the rules in display order, and each rule has the
        // switch, edit and delete controls as its three children.
        QAccessibleInterface *rules = QAccessible::queryAccessibleInterface(list);

        // Tab from the master switch enters the list at the first rule's switch.
        ToggleSwitch *master = fixture::child<ToggleSwitch>(
            fixture::child<AlertMasterSwitchRow>(view.get(), "masterSwitch"), "enabledSwitch");
        // Focus is placed on the master switch as if reached by Tab, so the next Tab enters the
        // list.
        master->setFocus(Qt::TabFocusReason);
        press(Qt::Key_Tab);
        QCOMPARE(focusedRule(), 0);
        StockAlertRuleRow *first = list->row(list->contents().first().rule.id);
        QCOMPARE(QApplication::focusWidget(), first->enabledSwitch());
        // Assistive technology sees the same focus: rule 0's first child reports focused, and the
        // list names it as its focus child.
        QVERIFY(rules->child(0)->child(0)->state().focused);
        QCOMPARE(rules->focusChild(), rules->child(0)->child(0));
        QCOMPARE(first->enabledSwitch()->accessibleName(), QStringLiteral("启用提醒"));

        // Along the row with Right and Tab, on to the next rule.
        press(Qt::Key_Right);
        // Right moves along one row from the switch to the edit button.
        QCOMPARE(QApplication::focusWidget(), first->editButton());
        // Assistive technology finds the focus on the rule's own element.
        QCOMPARE(rules->focusChild(), rules->child(0)->child(1));
        QVERIFY(!rules->child(0)->child(0)->state().focused);
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first->deleteButton());
        press(Qt::Key_Tab);
        // Tab from the delete button, the last control of rule 0, crosses into rule 1.
        QCOMPARE(focusedRule(), 1);
        // Left from rule 1's first control goes back to rule 0's delete button, the reverse of the
        // Tab just pressed.
        press(Qt::Key_Left);
        QCOMPARE(focusedRule(), 0);
        QCOMPARE(QApplication::focusWidget(), first->deleteButton());

        // Down goes through every rule, scrolling each into view; Space switches the one reached.
        for (qsizetype index = 1; index < list->contents().size(); ++index) {
            // Each Down moves exactly one rule, and inView requires the newly focused control to
            // be wholly visible.
            press(Qt::Key_Down);
            QCOMPARE(focusedRule(), index);
            QVERIFY(inView(*view, QApplication::focusWidget()));
        }
        // Down on the last rule leaves focus where it is instead of wrapping or leaving the list.
        press(Qt::Key_Down);
        QCOMPARE(focusedRule(), list->contents().size() - 1);
        // From the delete column, two Lefts step back through edit to the switch.
        press(Qt::Key_Left);
        press(Qt::Key_Left);
        QCOMPARE(qobject_cast<ToggleSwitch *>(QApplication::focusWidget()),
                 list->row(list->contents().last().rule.id)->enabledSwitch());
        const QUuid lastID = list->contents().last().rule.id;
        // Space on a focused switch toggles its rule, just as a click would.
        press(Qt::Key_Space);
        QTRY_VERIFY(!harness.alerts->rules().at(int(indexOfRule(harness, lastID))).isEnabled);

        // Deleting a rule from the keyboard leaves the focus on the rule that takes its place.
        const QUuid secondID = list->contents().at(1).rule.id;
        const QUuid thirdID = list->contents().at(2).rule.id;
        // Moves Up until rule 1 has focus. The 200-press cap ends the loop if focus never gets
        // there, so the next comparison fails instead of the test hanging.
        for (int step = 0; step < 200 && focusedRule() != 1; ++step)
            press(Qt::Key_Up);
        // Two Rights from the switch reach the delete button of rule 1.
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), list->row(secondID)->deleteButton());
        press(Qt::Key_Space);
        // Deletion from the keyboard removes the rule from the model at once, before the list
        // catches up.
        QCOMPARE(indexOfRule(harness, secondID), -1);
        QTRY_COMPARE(list->contents().at(1).rule.id, thirdID);
        // Focus stays in the delete column, on the rule that moved into the deleted rule's place.
        QCOMPARE(QApplication::focusWidget(), list->row(thirdID)->deleteButton());
        // Returning to the switch column means the Up presses below end on rule 0's switch, as the
        // check after them requires.
        press(Qt::Key_Left);
        press(Qt::Key_Left);

        // Backtab from the first rule leaves the list, as from the list itself.
        for (int step = 0; step < 200 && focusedRule() != 0; ++step)
            press(Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), list->row(list->contents().first().rule.id)->enabledSwitch());
        // Backtab from the first control of the first rule must move focus outside the list, not
        // onto the list widget itself.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(QApplication::focusWidget() != list);
        QVERIFY(!list->isAncestorOf(QApplication::focusWidget()));
    }

    void rulesAreReadOverAccessibility()
    {
        const Stock watched = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        const Stock gone = stockOf(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Harness harness({watched});
        harness.deliverQuotes({quoteOf(watched, 10)});
        // A rule for a stock missing from the watchlist has no current value and cannot be edited,
        // which the expected texts below reflect.
        const StockAlertRule orphan = harness.addRule(gone, StockAlertCondition::priceAbove, 13, quoteOf(gone, 12));
        const StockAlertRule off = harness.addRule(watched, StockAlertCondition::percentFall, 3, quoteOf(watched, 10));
        fixture::waitForCompletion(harness.alerts->setRuleEnabled(off, false, std::nullopt));
        const StockAlertRule armed =
            harness.addRule(watched, StockAlertCondition::priceAbove, 11, quoteOf(watched, 10));
        // Rules far down the list are read too, with no row on screen.
        addManyRules(harness, watched, 30);
        // The pane is made after all rules exist, so the 30 newer rules fill the rows and push
        // these three beyond the built ones.
        auto view = makeView(harness);
        AlertRuleList *list = ruleList(*view);

        QAccessibleInterface *rules = QAccessible::queryAccessibleInterface(list);
        QVERIFY(rules);
        QCOMPARE(rules->role(), QAccessible::List);
        // 33 is the orphan, the disabled rule, the armed rule and the 30 added rules.
        QCOMPARE(rules->childCount(), 33);

        struct Expected
        {
            StockAlertRule rule;
            QString name;
            QString value;
            bool checked;
            bool editable;
        };
        // The armed rule's value is the quoted price. The percent rule's value shows a change of
        // 0.00% from the quote it was given. The orphan has no value at all.
        const QList<Expected> expected{
            {armed, QStringLiteral("贵州茅台 600519，价格高于 11.00，监控中"), QStringLiteral("当前 10.00"), true,
             true},
            {off, QStringLiteral("贵州茅台 600519，跌幅达到 -3.00%，已停用"), QStringLiteral("当前 0.00%"), false,
             true},
            {orphan, QStringLiteral("已删除股票，价格高于 13.00，监控中"), QString(), true, false},
        };
        for (const Expected &rule : expected) {
            // The list's display index doubles as the accessible child index, which indexOfChild
            // must return unchanged.
            const qsizetype index = list->indexOf(rule.rule.id);
            QAccessibleInterface *item = rules->child(int(index));
            QVERIFY(item);
            QCOMPARE(rules->indexOfChild(item), int(index));
            QCOMPARE(item->parent(), rules);
            QCOMPARE(item->role(), QAccessible::ListItem);
            QCOMPARE(item->text(QAccessible::Name), rule.name);
            QCOMPARE(item->text(QAccessible::Value), rule.value);
            QCOMPARE(item->childCount(), 3);

            QAccessibleInterface *toggle = item->child(0);
            QCOMPARE(toggle->parent(), item);
            QCOMPARE(toggle->role(), QAccessible::CheckBox);
            QCOMPARE(toggle->text(QAccessible::Name), QStringLiteral("启用提醒"));
            QVERIFY(toggle->state().checkable);
            QCOMPARE(bool(toggle->state().checked), rule.checked);
            // A switch offers only the toggle action.
            QCOMPARE(toggle->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::toggleAction()});

            QAccessibleInterface *edit = item->child(1);
            QCOMPARE(edit->role(), QAccessible::Button);
            QCOMPARE(edit->text(QAccessible::Name), QStringLiteral("编辑提醒"));
            // An orphan's edit control reports disabled and, as the next check shows, offers no
            // action.
            QCOMPARE(bool(edit->state().disabled), !rule.editable);
            QCOMPARE(edit->actionInterface()->actionNames(),
                     rule.editable ? QStringList{QAccessibleActionInterface::pressAction()} : QStringList());
            QAccessibleInterface *remove = item->child(2);
            QCOMPARE(remove->role(), QAccessible::Button);
            QCOMPARE(remove->text(QAccessible::Name), QStringLiteral("删除提醒"));
            QCOMPARE(remove->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
        }
        // The later created rules come first: the three above are read with no row on screen.
        QVERIFY(!list->row(off.id));
        // The disabled rule has no row widget yet still has an accessible item, marked offscreen.
        // Child 0, the newest rule, is on screen.
        QVERIFY(rules->child(int(list->indexOf(off.id)))->state().offscreen);
        QVERIFY(!rules->child(0)->state().offscreen);

        // The actions do what the controls do: switch the armed rule off, delete the orphan.
        QAccessibleInterface *armedItem = rules->child(int(list->indexOf(armed.id)));
        // Firing the toggle action must switch the rule off in the model, the same as clicking its
        // switch.
        armedItem->child(0)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTRY_VERIFY(!harness.alerts->rules().at(int(indexOfRule(harness, armed.id))).isEnabled);
        QAccessibleInterface *orphanItem = rules->child(int(list->indexOf(orphan.id)));
        // Pressing the disabled edit control through accessibility opens no editor, like the mouse
        // click in aRuleWhoseStockLeftCannotBeEdited.
        orphanItem->child(1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!view->findChild<StockAlertEditorView *>());
        // The delete action removes the orphan from the model immediately.
        orphanItem->child(2)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(indexOfRule(harness, orphan.id), -1);
        // The child count drops to 32 once the list updates, and the orphan's old interface is no
        // longer valid.
        QTRY_COMPARE(rules->childCount(), 32);
        QVERIFY(!orphanItem->isValid());
    }

    void aRuleRowIs68HighWithItsContentCentred()
    {
        const Stock watched = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        const Stock gone = stockOf(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Harness harness({watched});
        harness.deliverQuotes({quoteOf(watched, 10)});
        // With the current value's column and without it.
        harness.addRule(gone, StockAlertCondition::priceAbove, 13, quoteOf(gone, 12));
        addManyRules(harness, watched, 2);
        auto view = makeView(harness);
        AlertRuleList *list = ruleList(*view);
        // Three rules easily fit in the pane, so every one has a row once layout has run.
        QTRY_COMPARE(list->rows().size(), 3);

        const QList<StockAlertRuleRow *> rows = list->rows();
        for (int index = 0; index < rows.size(); ++index) {
            const StockAlertRuleRow *row = rows.at(index);
            // Stacked with only a divider between them.
            QCOMPARE(row->geometry(), QRect(0, index * (68 + AlertRuleList::dividerHeight), list->width(), 68));
            // Union of the visible labels' rects in row coordinates, used to measure the text
            // block as a whole.
            QRect texts;
            for (const KestrionLabel *label : row->findChildren<KestrionLabel *>()) {
                if (label->isVisible())
                    texts |= QRect(label->mapTo(row, QPoint()), label->size());
            }
            // Space above and below the text block may differ by one pixel at most. For example,
            // texts from 14 to 53 leave 14 above and 68 - 1 - 53 = 14 below.
            QVERIFY2(std::abs(texts.top() - (row->height() - 1 - texts.bottom())) <= 1,
                     qPrintable(QStringLiteral("texts from %1 to %2").arg(texts.top()).arg(texts.bottom())));
            QVERIFY(std::abs(row->enabledSwitch()->geometry().center().y() - row->rect().center().y()) <= 1);
            // The delete button's right edge sits 18 pixels in from the row's last column.
            QCOMPARE(row->deleteButton()->geometry().right(), row->width() - 1 - 18);
        }
    }

    void rulesFillTheirCardAsSettingsRowsDo()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        addManyRules(harness, stock, 3);
        auto view = makeView(harness);
        // The rules card is looked up by object name, because the list's geometry and the text
        // margins are measured against it.
        auto *card = fixture::child<KestrionGlassCard>(view.get(), "rulesCard");
        AlertRuleList *list = ruleList(*view);

        // The list spans the card, with the card's own air above the first rule and below the last...
        QTRY_COMPARE(list->geometry(),
                     card->rect().adjusted(0, AlertRuleList::cardEndSpace, 0, -AlertRuleList::cardEndSpace));
        // ...so that the rules' texts stand as far from the card's edges as a settings row's texts.
        QWidget settingsRow;
        // A settings row with a title, subtitle and switch at tallHeight serves as the reference
        // for how far texts stand from a card's edges.
        const kestrionrow::Labels settings =
            kestrionrow::build(&settingsRow, QStringLiteral("登录时启动"), QStringLiteral("登录 Linux 后自动启动"),
                               new ToggleSwitch, kestrionrow::tallHeight);
        // Giving it the card's width makes its labels lay out as they would inside the card.
        settingsRow.resize(card->width(), settingsRow.sizeHint().height());
        settingsRow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&settingsRow));
        // Gap from the top of the settings row to its title, and from its subtitle's last pixel
        // row to its bottom.
        const int settingsTop = settings.title->y();
        const int settingsBottom = settingsRow.height() - settings.subtitle->geometry().bottom() - 1;

        const QList<StockAlertRuleRow *> rows = list->rows();
        QCOMPARE(rows.size(), 3);
        // Same union of visible label rects as in the 68-high test, but mapped into the card so it
        // can be compared with the card's edges.
        const auto textsIn = [card](const StockAlertRuleRow *row) {
            QRect texts;
            for (const KestrionLabel *label : row->findChildren<KestrionLabel *>()) {
                if (label->isVisible())
                    texts |= QRect(label->mapTo(card, QPoint()), label->size());
            }
            return texts;
        };
        // Top gap taken from the first rule's texts and bottom gap from the last rule's. Each must
        // be at least the settings row's gap.
        const int rulesTop = textsIn(rows.first()).top();
        const int rulesBottom = card->height() - textsIn(rows.last()).bottom() - 1;
        QVERIFY2(rulesTop >= settingsTop, qPrintable(QStringLiteral("%1 < %2").arg(rulesTop).arg(settingsTop)));
        QVERIFY2(rulesBottom >= settingsBottom,
                 qPrintable(QStringLiteral("%1 < %2").arg(rulesBottom).arg(settingsBottom)));
    }

    void aFailedSaveIsToldUntilASaveWorks()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        const StockAlertRule first = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        const StockAlertRule second = harness.addRule(stock, StockAlertCondition::priceAbove, 12, quoteOf(stock, 10));
        auto view = makeView(harness);
        // The failure line and its text label are found by object name and start hidden while
        // saving works.
        auto *line = view->findChild<QWidget *>(QStringLiteral("alertSaveFailure"));
        auto *text = view->findChild<KestrionLabel *>(QStringLiteral("alertSaveFailureText"));
        QVERIFY(line && text);
        QVERIFY(!line->isVisible());

        // A folder where the file goes: no rename can replace it, also for root.
        const QString file = *harness.persistence().filePath;
        // Replacing the save file with a folder of the same name makes every later save fail until
        // the folder is removed.
        QVERIFY(QFile::remove(file));
        QVERIFY(QDir().mkdir(file));
        // Deleting a rule triggers a save, whose failure sets a non-empty reason on the model at
        // once.
        harness.alerts->deleteRule(first);
        QVERIFY(!harness.alerts->saveFailureReason().isEmpty());
        QTRY_VERIFY(line->isVisible());
        // The shown text is a fixed prefix followed by the model's reason, word for word.
        QCOMPARE(text->text(), QStringLiteral("无法保存提醒：") + harness.alerts->saveFailureReason());
        // Above the rules, where it is seen.
        QVERIFY(line->mapTo(view.get(), QPoint()).y()
                < fixture::child<KestrionGlassCard>(view.get(), "rulesCard")->mapTo(view.get(), QPoint()).y());

        // With the folder gone, the next save can write the file again.
        QVERIFY(QDir().rmdir(file));
        harness.alerts->deleteRule(second);
        // A successful save clears the reason, and the line hides once the pane reacts.
        QVERIFY(harness.alerts->saveFailureReason().isEmpty());
        QTRY_VERIFY(!line->isVisible());
        // Both deletions ended up stored, since the working save wrote the model's current, empty,
        // list.
        QCOMPARE(harness.savedRules().size(), 0);
    }

    void aRuleWhoseStockLeftCannotBeEdited()
    {
        const Stock watched = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        const Stock gone = stockOf(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Harness harness({watched});
        harness.deliverQuotes({quoteOf(watched, 10)});
        const StockAlertRule orphan = harness.addRule(gone, StockAlertCondition::priceAbove, 13, quoteOf(gone, 12));
        const StockAlertRule kept = harness.addRule(watched, StockAlertCondition::priceAbove, 11, quoteOf(watched, 10));
        auto view = makeView(harness);

        // The orphan's row content has no stock, which is what disables its edit button.
        StockAlertRuleRow *row = ruleList(*view)->row(orphan.id);
        QVERIFY(!row->content().stock);
        QVERIFY(!row->editButton()->isEnabled());
        // Clicking a disabled button delivers no click, so no editor appears.
        QTest::mouseClick(row->editButton(), Qt::LeftButton);
        QVERIFY(!view->findChild<StockAlertEditorView *>());

        // A rule of a watched stock opens its editor from the row.
        QTest::mouseClick(ruleList(*view)->row(kept.id)->editButton(), Qt::LeftButton);
        auto *editor = view->findChild<StockAlertEditorView *>();
        QVERIFY(editor);
        // The editor opened from a row is bound to that row's rule id.
        QCOMPARE(editor->ruleID(), std::optional<QUuid>(kept.id));
        // Rejecting closes the editor so it does not outlive the test.
        editor->reject();
    }

    void aSwitchShowsTheStoredStateUntilTheStoreAnswers_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<bool>("enabledAfter");
        QTest::addColumn<QString>("error");
        // The price stays above the fired rule's threshold: switching it on again is refused.
        QTest::newRow("refused") << 12.0 << false << conditionMet;
        // A price of 10 is below the threshold of 11, so switching the fired rule on again is
        // granted with no error.
        QTest::newRow("granted") << 10.0 << true << QString();
    }

    void aSwitchShowsTheStoredStateUntilTheStoreAnswers()
    {
        QFETCH(double, price);
        QFETCH(bool, enabledAfter);
        QFETCH(QString, error);
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // A price of 12 passes the threshold of 11 and fires the rule, which switches it off. The
        // row's price then decides whether it may come back on.
        harness.deliverQuotes({quoteOf(stock, 12)}); // fires the rule
        harness.deliverQuotes({quoteOf(stock, price)});
        QVERIFY(!harness.alerts->rules().first().isEnabled);
        auto view = makeView(harness);
        // Holding is set after the pane is shown, so only the request started by the click is
        // held, not the refresh made on showing.
        harness.notifier.hold = true;

        ToggleSwitch *toggle = ruleList(*view)->row(rule.id)->enabledSwitch();
        QTest::mouseClick(toggle, Qt::LeftButton);
        // The click only asks: while the store asks for the permission the switch stays as stored...
        QVERIFY(harness.notifier.isHolding());
        QVERIFY(!toggle->isChecked());
        // Processing pending events confirms that no queued update flips the switch before the
        // store answers.
        QCoreApplication::processEvents();
        QVERIFY(!toggle->isChecked());
        // ...and follows the store once it answers, with the reason of a refusal.
        harness.notifier.release();
        // Releasing the notifier completes the request in the model at once. The switch then
        // follows on the pane's next update.
        QCOMPARE(harness.alerts->rules().first().isEnabled, enabledAfter);
        QTRY_COMPARE(ruleList(*view)->row(rule.id)->enabledSwitch()->isChecked(), enabledAfter);
        // The granted row ends here: no error may be reported.
        if (error.isEmpty()) {
            QCOMPARE(view->errorMessage(), std::optional<QString>());
            return;
        }
        QCOMPARE(view->errorMessage(), std::optional<QString>(error));
        // A refusal shows a frameless MessageAlert. Pressing its button dismisses it and clears
        // the view's errorMessage.
        auto *alert = view->findChild<MessageAlert *>();
        QCOMPARE(alert->title(), QStringLiteral("无法更新提醒"));
        QVERIFY(alert->windowFlags().testFlag(Qt::FramelessWindowHint));
        QTest::mouseClick(alert->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_COMPARE(view->errorMessage(), std::optional<QString>());
    }

    void masterSwitchShowsTheStoredStateUntilTheStoreAnswers()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        // With a rule on, switching all alerts on asks for the permission first.
        harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // With a rule on and the master off, turning the master on has to ask for the permission
        // first.
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(false));
        auto view = makeView(harness);
        harness.notifier.hold = true;

        ToggleSwitch *master = fixture::child<ToggleSwitch>(
            fixture::child<AlertMasterSwitchRow>(view.get(), "masterSwitch"), "enabledSwitch");
        QTest::mouseClick(master, Qt::LeftButton);
        QVERIFY(harness.notifier.isHolding());
        // While the request is held, the master switch keeps showing the stored off state.
        QVERIFY(!master->isChecked());
        harness.notifier.release();
        QVERIFY(harness.alerts->isGloballyEnabled());
        QTRY_VERIFY(master->isChecked());
    }

    void masterSwitchRefusedWhileNotificationsAreDenied()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(false));
        // Denied is set before the pane appears, so the permission read on showing picks it up.
        harness.notifier.status = StockAlertAuthorization::denied;
        auto view = makeView(harness);
        // Denied, but the master switch is off: no warning.
        QCOMPARE(harness.alerts->authorization(), StockAlertAuthorization::denied);
        // The permission card stays hidden while the master switch is off, even though the
        // permission is denied.
        QVERIFY(!fixture::child<KestrionGlassCard>(view.get(), "permissionCard")->isVisible());

        ToggleSwitch *master = fixture::child<ToggleSwitch>(
            fixture::child<AlertMasterSwitchRow>(view.get(), "masterSwitch"), "enabledSwitch");
        QVERIFY(!master->isChecked());
        QTest::mouseClick(master, Qt::LeftButton);
        // With the permission known to be denied, the click is refused straight away: the switch
        // stays off and the error is reported.
        QVERIFY(!master->isChecked());
        QCOMPARE(view->errorMessage(), std::optional<QString>(permissionDenied));
        QVERIFY(!harness.alerts->isGloballyEnabled());

        // Allowed again: the switch goes on and stays on.
        view->findChild<MessageAlert *>()->close();
        // Closing the alert and allowing the permission lets the next click turn the master on.
        harness.notifier.status = StockAlertAuthorization::allowed;
        QTest::mouseClick(master, Qt::LeftButton);
        QVERIFY(harness.alerts->isGloballyEnabled());
        QTRY_VERIFY(master->isChecked());
        // The explanation text is checked once the master switch is on.
        QCOMPARE(fixture::child<AlertMasterSwitchRow>(view.get(), "masterSwitch")->explanation(),
                 QStringLiteral("静默监控，触发后仅收入通知中心，不显示横幅或播放声音"));
    }

    void permissionWarningFollowsTheSwitchAndThePermission_data()
    {
        QTest::addColumn<bool>("masterSwitch");
        QTest::addColumn<StockAlertAuthorization>("permission");
        QTest::addColumn<bool>("warned");

        // Only the row with the master on and the permission denied expects the warning card.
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

        // No stocks or rules are needed, since only the master switch and the permission decide
        // the card.
        Harness harness({});
        fixture::waitForCompletion(harness.alerts->setGloballyEnabled(masterSwitch));
        harness.notifier.status = permission;
        // Coming on screen reads the permission afresh.
        auto view = makeView(harness);
        // The permission read on showing matches the notifier's status, whatever the row sets.
        QCOMPARE(harness.alerts->authorization(), permission);
        QTRY_COMPARE(fixture::child<KestrionGlassCard>(view.get(), "permissionCard")->isVisible(), warned);
    }

    void permissionCardOpensTheSettingsAndRefreshes()
    {
        Harness harness({});
        harness.notifier.status = StockAlertAuthorization::denied;
        auto view = makeView(harness);
        QTRY_VERIFY(fixture::child<KestrionGlassCard>(view.get(), "permissionCard")->isVisible());
        QTest::mouseClick(fixture::child<QPushButton>(fixture::child<AlertPermissionRow>(view.get(), "permissionRow"),
                                                      "settingsButton"),
                          Qt::LeftButton);
        // The settings button runs the callback exactly once per press.
        QCOMPARE(m_settingsOpened, 1);

        // Granted in the settings; the header button reads it again.
        harness.notifier.status = StockAlertAuthorization::allowed;
        // The header refresh button reads the permission again without the pane being shown anew.
        QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(view.get(), "permissionRefreshButton"),
                          Qt::LeftButton);
        QCOMPARE(harness.alerts->authorization(), StockAlertAuthorization::allowed);
        QTRY_VERIFY(!fixture::child<KestrionGlassCard>(view.get(), "permissionCard")->isVisible());

        // Without a settings program there is no button to press.
        Harness bare({});
        // A second harness and pane with settingsAvailable false, keeping its state apart from the
        // first.
        bare.notifier.status = StockAlertAuthorization::denied;
        auto plain = makeView(bare, false);
        QTRY_VERIFY(fixture::child<KestrionGlassCard>(plain.get(), "permissionCard")->isVisible());
        // With no settings callback, the permission row has no settings button at all.
        QCOMPARE(fixture::child<AlertPermissionRow>(plain.get(), "permissionRow")
                     ->findChild<QPushButton *>(QStringLiteral("settingsButton")),
                 nullptr);
    }

    void aRefreshStartedOnScreenIsDroppedOffScreen()
    {
        Harness harness({});
        // Holding makes the permission read started by showing wait, so the pane can be hidden
        // before it answers.
        harness.notifier.hold = true;
        harness.notifier.status = StockAlertAuthorization::denied;
        auto view = makeView(harness);
        QVERIFY(harness.notifier.isHolding());
        view->hide();
        harness.notifier.release();
        // The answer arrives after the pane was hidden and is dropped, so the authorization stays
        // unknown rather than becoming denied.
        QCOMPARE(harness.alerts->authorization(), StockAlertAuthorization::unknown);
    }

    void switchingAndDeletingFromTheRows()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        const StockAlertRule other = harness.addRule(stock, StockAlertCondition::priceBelow, 9, quoteOf(stock, 10));
        auto view = makeView(harness);

        // Switching off needs no permission, so the model changes during the click itself.
        QTest::mouseClick(ruleList(*view)->row(rule.id)->enabledSwitch(), Qt::LeftButton);
        QVERIFY(!harness.alerts->rules().first().isEnabled);
        QTRY_COMPARE(ruleList(*view)->row(rule.id)->statusText(), QStringLiteral("已停用"));
        // Switching on again asks the notifier, which is not holding and answers at once. That is
        // why the model is checked without waiting.
        QTest::mouseClick(ruleList(*view)->row(rule.id)->enabledSwitch(), Qt::LeftButton);
        QVERIFY(harness.alerts->rules().first().isEnabled);

        // Deleting needs no confirmation and is saved.
        QTest::mouseClick(ruleList(*view)->row(rule.id)->deleteButton(), Qt::LeftButton);
        // Deletion happens on the first click, and the saved rules match the model straight away.
        QCOMPARE(harness.alerts->rules(), QList<StockAlertRule>{other});
        QCOMPARE(harness.savedRules(), QList<StockAlertRule>{other});
        QTRY_COMPARE(ruleList(*view)->rows().size(), 1);
        // A single remaining row leaves no divider.
        QCOMPARE(ruleList(*view)->dividerCount(), 0);
    }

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
        // Narrowing to 620 forces the long name to be cut so the row's controls still fit.
        view->resize(620, 700);

        for (const StockAlertRule &rule : {cut, whole}) {
            StockAlertRuleRow *row = ruleList(*view)->row(rule.id);
            // Each row must shrink to the pane's width, and its delete button must lie wholly
            // inside the pane.
            QTRY_VERIFY(row->width() <= view->width());
            const QRect deleteButton(row->deleteButton()->mapTo(view.get(), QPoint()), row->deleteButton()->size());
            QVERIFY2(view->rect().contains(deleteButton), qPrintable(QStringLiteral("%1 wide").arg(row->width())));
        }
        // The long name keeps its start and ends with an ellipsis, while the short name is shown
        // whole.
        const QString shown = fixture::child<KestrionLabel>(ruleList(*view)->row(cut.id), "nameLabel")->shownText();
        QVERIFY(shown.endsWith(QStringLiteral("…")));
        QVERIFY(shown.startsWith(QStringLiteral("Taiwan")));
        QCOMPARE(fixture::child<KestrionLabel>(ruleList(*view)->row(whole.id), "nameLabel")->shownText(),
                 QStringLiteral("贵州茅台"));
    }

    void aSwitchOutlivesThePane_data()
    {
        // Rows cover each switch, the master and a single rule's, with the permission either
        // granted or refused.
        QTest::addColumn<bool>("master");
        QTest::addColumn<bool>("granted");
        QTest::newRow("a rule, granted") << false << true;
        QTest::newRow("a rule, refused") << false << false;
        QTest::newRow("all alerts, granted") << true << true;
        QTest::newRow("all alerts, refused") << true << false;
    }

    void aSwitchOutlivesThePane()
    {
        QFETCH(bool, master);
        QFETCH(bool, granted);

        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // Either switch, moved on, first asks for the permission.
        if (master)
            fixture::waitForCompletion(harness.alerts->setGloballyEnabled(false));
        else
            fixture::waitForCompletion(harness.alerts->setRuleEnabled(rule, false, std::nullopt));
        auto view = makeView(harness);
        // Holding is set after showing, so only the click's request waits.
        harness.notifier.hold = true;
        if (!granted)
            harness.notifier.status = StockAlertAuthorization::denied;

        ToggleSwitch *toggle = master ? fixture::child<ToggleSwitch>(
                                   fixture::child<AlertMasterSwitchRow>(view.get(), "masterSwitch"), "enabledSwitch")
                                      : ruleList(*view)->row(rule.id)->enabledSwitch();
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(harness.notifier.isHolding());
        // The pane is destroyed while the request is still held, before the store answers.
        view.reset();
        // The change runs to its end; its answer finds no pane to tell.
        harness.notifier.release();
        // The model still ends as the permission decided, so the change finished without the pane.
        QCOMPARE(master ? harness.alerts->isGloballyEnabled() : harness.alerts->rules().first().isEnabled, granted);
        // No MessageAlert may appear as a top-level window, since there is no pane left to report
        // a refusal.
        const QWidgetList windows = QApplication::topLevelWidgets();
        QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                             [](const QWidget *window) { return qobject_cast<const MessageAlert *>(window); }));
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot in
// declaration order. The moc include supplies the meta-object code for the Q_OBJECT class defined
// in this file.
QTEST_MAIN(TestAlertCenterView)
#include "tst_AlertCenterView.moc"
