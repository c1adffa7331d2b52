/*
 * Exercises the stock alert editor sheet through its presenter the way a user would, with key
 * presses, mouse clicks and the condition picker, against a Harness that supplies the stock store,
 * the alert list, quotes, persistence and a notifier. Each test function gets a fresh host window
 * from init, builds its own harness, opens an editor with openNew or openExisting, and then checks
 * the threshold text, visible labels, error message, dialog result, and the rules held in memory
 * and written to disk. The file-scope helpers find widgets by type or by visible text. Setting the
 * notifier's hold flag pauses a save partway, so tests can close the sheet or remove the stock
 * before releasing it.
 */
#include "AlertViewsHarness.h"

#include "alertviews/StockAlertEditorPresenter.h"
#include "alertviews/StockAlertEditorView.h"
#include "ui/MessageAlert.h"
#include "ui/kit/KestrionLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <tuple>

using namespace alertviewstest;

namespace {

// The one message the data rows expect for text that is not a number, and also for zero and
// negative numbers.
const QString invalidThreshold = QStringLiteral("请输入大于 0 的有效提醒值。");

// Returns the first push button under parent whose text matches exactly and that is visible, or
// nullptr. Hidden buttons are skipped, so a button that is relabelled while a save runs is found
// only under its current label.
QPushButton *button(QWidget *parent, const QString &text)
{
    // findChildren searches recursively, so buttons inside a MessageAlert parented to the editor
    // are found as well.
    const QList<QPushButton *> buttons = parent->findChildren<QPushButton *>();
    for (QPushButton *candidate : buttons) {
        if (candidate->text() == text && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// Takes the first QLineEdit under the editor as the threshold field. The tests depend on the field
// being the first line edit that findChild returns.
QLineEdit *thresholdField(QWidget *editor)
{
    return editor->findChild<QLineEdit *>();
}

// Likewise takes the first QComboBox under the editor as the condition picker.
QComboBox *conditionPicker(QWidget *editor)
{
    return editor->findChild<QComboBox *>();
}

// True only when some visible KestrionLabel has exactly this text. Because hidden labels do not
// count, a negative check confirms that a title has been swapped out, not merely hidden.
bool showsText(QWidget *parent, const QString &text)
{
    const QList<KestrionLabel *> labels = parent->findChildren<KestrionLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(),
                       [&](const KestrionLabel *label) { return label->isVisible() && label->text() == text; });
}

/// Picks a condition the way a user does, with the keyboard on the picker.
void pickCondition(QWidget *editor, StockAlertCondition condition)
{
    // Pressing keys on the closed picker makes the editor see the change as it would from a user,
    // not as a call to setCurrentIndex.
    QComboBox *picker = conditionPicker(editor);
    // The target index is the condition's position in allCases(). The tests confirm through
    // editor->condition() that the picker lists conditions in that order.
    const int target = int(stockalertcondition::allCases().indexOf(condition));
    while (picker->currentIndex() < target)
        QTest::keyClick(picker, Qt::Key_Down);
    while (picker->currentIndex() > target)
        QTest::keyClick(picker, Qt::Key_Up);
}

// Select-all followed by Backspace empties the field before typing. An empty text therefore leaves
// the field blank, which the "empty" refusal row depends on.
void typeThreshold(QWidget *editor, const QString &text)
{
    QLineEdit *field = thresholdField(editor);
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

/// Dismisses the open error alert with its one button.
void acknowledgeError(QWidget *editor)
{
    // The alert is looked up under the editor. If it is missing, QVERIFY records the failure and
    // returns from this helper only, and the calling test goes on.
    auto *alert = editor->findChild<MessageAlert *>();
    QVERIFY(alert);
    // The alert's single button is labelled 好.
    QTest::mouseClick(button(alert, QStringLiteral("好")), Qt::LeftButton);
}

} // namespace

// Each private slot is one test function. QTest runs initTestCase once, then wraps every test
// function, and every data row of it, in init and cleanup.
class TestAlertEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;

    /// Opens the editor over a shown window, as the program does.
    StockAlertEditorView *openNew(Harness &harness, const Stock &stock)
    {
        // Each call builds its own presenter, and the test keeps no pointer to it. m_window is
        // given both as the window the sheet opens over and as the last constructor argument.
        auto *presenter =
            new StockAlertEditorPresenter(*harness.store, *harness.alerts, m_window.get(), m_window.get());
        // openNewRule returns nullptr for a stock that is not watched. Waiting for exposure lets
        // later key and mouse events reach a mapped window. A timeout only logs a warning, so the
        // test continues and fails at its own checks.
        StockAlertEditorView *editor = presenter->openNewRule(stock.id);
        if (editor && !QTest::qWaitForWindowExposed(editor))
            qWarning("the editor did not show");
        return editor;
    }

    // Same as openNew, but for a stored rule looked up by id. openRule returns nullptr once that
    // rule has been deleted.
    StockAlertEditorView *openExisting(Harness &harness, const StockAlertRule &rule)
    {
        auto *presenter =
            new StockAlertEditorPresenter(*harness.store, *harness.alerts, m_window.get(), m_window.get());
        StockAlertEditorView *editor = presenter->openRule(rule.id);
        if (editor && !QTest::qWaitForWindowExposed(editor))
            qWarning("the editor did not show");
        return editor;
    }

private Q_SLOTS:
    // A fixed English (US) locale makes numbers use comma grouping and a period for decimals.
    // Expected texts such as "1,246.85", and parsing of typed " 1,234.5 ", depend on it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        // A new host window for each test function, shown and exposed before any editor opens over
        // it. Resetting it in cleanup destroys it together with its child widgets.
        m_window = std::make_unique<QWidget>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup() { m_window.reset(); }

    void suggestionsFollowThePicker_data()
    {
        // An empty price means no quote is delivered. Suggestions are listed in allCases order:
        // price above, price below, percent rise, percent fall.
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<double>("changePercent");
        QTest::addColumn<QStringList>("suggestions"); // price above, below, rise, fall

        // Without a quote, every suggestion falls back to 1.00.
        QTest::newRow("no quote") << std::optional<double>() << 0.0 << QStringList{"1.00", "1.00", "1.00", "1.00"};
        // Price 10 gives 10 × 1.01 = 10.10 above and 10 × 0.99 = 9.90 below. A change of +2.5
        // gives 2.5 + 1 = 3.50 for a rise, while the fall suggestion stays at its 1.00 minimum.
        QTest::newRow("price 10, change +2.5")
            << std::optional<double>(10) << 2.5 << QStringList{"10.10", "9.90", "3.50", "1.00"};
        // A change of -2.5 mirrors the previous row: the fall gets 3.50 and the rise gets 1.00.
        QTest::newRow("price 10, change -2.5")
            << std::optional<double>(10) << -2.5 << QStringList{"10.10", "9.90", "1.00", "3.50"};
        // Nothing below 0.01 is suggested.
        QTest::newRow("price 0.005") << std::optional<double>(0.005) << 0.0
                                     << QStringList{"0.01", "0.01", "1.00", "1.00"};
    }

    void suggestionsFollowThePicker()
    {
        QFETCH(std::optional<double>, price);
        QFETCH(double, changePercent);
        QFETCH(QStringList, suggestions);

        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        if (price)
            harness.deliverQuotes({quoteOf(stock, *price, changePercent)});
        StockAlertEditorView *editor = openNew(harness, stock);
        QVERIFY(editor);
        QVERIFY(showsText(editor, QStringLiteral("创建提醒")));
        QVERIFY(showsText(editor, QStringLiteral("贵州茅台 · 600519")));
        // The editor opens on the first condition, price above, showing its suggestion.
        QCOMPARE(editor->thresholdText(), suggestions.at(0));

        // Typed text is discarded: a new rule starts again from the suggestion.
        typeThreshold(editor, QStringLiteral("77"));
        const QList<StockAlertCondition> conditions = stockalertcondition::allCases();
        // Visiting 1, 2, 3 and then 0 ends back on the opening condition. The last check therefore
        // proves that returning to price above derives its suggestion again and does not restore
        // the typed 77.
        for (int index : {1, 2, 3, 0}) {
            pickCondition(editor, conditions.at(index));
            QCOMPARE(editor->condition(), conditions.at(index));
            QCOMPARE(editor->thresholdText(), suggestions.at(index));
        }
        // With no quote, the current-value label reads 等待行情.
        if (!price)
            QVERIFY(showsText(editor, QStringLiteral("等待行情")));
    }

    void suggestionsLieBeyondTheQuoteAndSave_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("changePercent");
        QTest::addColumn<StockAlertCondition>("condition");
        QTest::addColumn<QString>("suggestion");
        // Worked rounding: 1234.5 × 1.01 = 1246.845, shown as 1,246.85; 1234.5 × 0.99 = 1222.155,
        // shown as 1,222.16; 12.34 × 1.01 = 12.4634, shown as 12.46. For 0.05, one per cent rounds
        // back to 0.05, so a cent is added or taken: 0.06 and 0.04.
        QTest::addColumn<std::optional<double>>("saved"); // none: the store refuses it as met

        const auto above = StockAlertCondition::priceAbove;
        const auto below = StockAlertCondition::priceBelow;
        const auto rise = StockAlertCondition::percentRise;
        const auto fall = StockAlertCondition::percentFall;
        // More worked rows: 0.555 × 0.99 = 0.54945, which shows 0.55 and already lies below 0.555.
        // Below 0.005, the floor of 0.01 is above the price, so the store finds the condition
        // already met and refuses it. A rise of 1.234 gives 1.234 + 1 = 2.23.
        const QList<std::tuple<const char *, double, double, StockAlertCondition, const char *, std::optional<double>>>
            rows{
                {"one per cent above", 10, 0, above, "10.10", 10.1},
                {"one per cent below", 10, 0, below, "9.90", 9.9},
                {"rounded to cents above", 1234.5, 0, above, "1,246.85", 1246.85},
                {"rounded to cents below", 1234.5, 0, below, "1,222.16", 1222.16},
                {"12.34 above", 12.34, 0, above, "12.46", 12.46},
                {"12.34 below", 12.34, 0, below, "12.22", 12.22},
                // The smallest price the field shows is beyond a price under a cent: no cent added.
                {"under a cent above", 0.005, 0, above, "0.01", 0.01},
                {"under a cent below", 0.005, 0, below, "0.01", std::nullopt},
                // One per cent rounds back onto the price: a cent beyond it instead.
                {"0.05 above", 0.05, 0, above, "0.06", 0.06},
                {"0.05 below", 0.05, 0, below, "0.04", 0.04},
                {"0.30 above", 0.3, 0, above, "0.31", 0.31},
                {"0.30 below", 0.3, 0, below, "0.29", 0.29},
                {"0.49 above", 0.49, 0, above, "0.50", 0.5},
                {"0.49 below", 0.49, 0, below, "0.48", 0.48},
                // Rounded, one per cent of a price between cents already lies beyond it.
                {"0.555 above", 0.555, 0, above, "0.56", 0.56},
                {"0.555 below", 0.555, 0, below, "0.55", 0.55},
                {"a point beyond a rise", 10, 2.5, rise, "3.50", 3.5},
                {"at least a point against a rise", 10, 2.5, fall, "1.00", 1.0},
                {"a point beyond a fall", 10, -2.5, fall, "3.50", 3.5},
                {"at least a point against a fall", 10, -2.5, rise, "1.00", 1.0},
                {"a point beyond a small rise", 10, 1.234, rise, "2.23", 2.23},
                {"unchanged rise", 10, 0, rise, "1.00", 1.0},
                {"unchanged fall", 10, 0, fall, "1.00", 1.0},
            };
        // Each tuple is unpacked into one data row. The suggestion is decoded as UTF-8 so that it
        // compares equal to the editor's QString.
        for (const auto &[name, price, changePercent, condition, suggestion, saved] : rows)
            QTest::newRow(name) << price << changePercent << condition << QString::fromUtf8(suggestion) << saved;
    }

    void suggestionsLieBeyondTheQuoteAndSave()
    {
        QFETCH(double, price);
        QFETCH(double, changePercent);
        QFETCH(StockAlertCondition, condition);
        QFETCH(QString, suggestion);
        QFETCH(std::optional<double>, saved);

        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, price, changePercent)});
        StockAlertEditorView *editor = openNew(harness, stock);
        // The picker moves from the opening condition to the row's condition, so the suggestion
        // shown is the one derived for that condition.
        pickCondition(editor, condition);
        QCOMPARE(editor->thresholdText(), suggestion);

        // The store takes the suggestion as it stands.
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);
        // A refused row expects the already-met message and an empty rule list, and stops here.
        // The sheet stays open.
        if (!saved) {
            QCOMPARE(editor->errorMessage(),
                     std::optional<QString>(QStringLiteral("当前行情已经满足该条件，请调整提醒值。")));
            QVERIFY(harness.alerts->rules().isEmpty());
            return;
        }
        // An accepted row stores exactly one rule, with the picked condition and the value the
        // displayed text parses back to.
        QCOMPARE(editor->errorMessage(), std::optional<QString>());
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(harness.alerts->rules().size(), 1);
        QCOMPARE(harness.alerts->rules().first().condition, condition);
        QCOMPARE(harness.alerts->rules().first().threshold, *saved);
    }

    void choosingTheSelectedConditionKeepsTheTypedText()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        StockAlertEditorView *editor = openNew(harness, stock);
        typeThreshold(editor, QStringLiteral("12.5"));

        // The user opens the picker and chooses 价格高于 again.
        QComboBox *picker = conditionPicker(editor);
        // The spy counts activations, proving the user's choice really reached the picker even
        // though the index does not change.
        QSignalSpy activated(picker, &QComboBox::activated);
        // The popup may open asynchronously, so QTRY_VERIFY waits until its view is visible before
        // Return selects the highlighted entry.
        picker->showPopup();
        QTRY_VERIFY(picker->view()->isVisible());
        QTest::keyClick(picker->view(), Qt::Key_Return);
        QCOMPARE(activated.size(), 1);
        QCOMPARE(editor->condition(), StockAlertCondition::priceAbove);
        // The typed text survives re-choosing the same condition. The editor replaces the text
        // only when the condition actually changes.
        QCOMPARE(editor->thresholdText(), QStringLiteral("12.5"));
    }

    void editingKeepsTheStoredDigits_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<QString>("text");
        // An existing rule shows at least two decimals and as many more as it stores, with
        // grouping. For example, 1234.567 shows as "1,234.567", and 2.5 shows as "2.50".
        QTest::newRow("a third decimal") << 1.234 << "1.234";
        QTest::newRow("four decimals") << 12.3456 << "12.3456";
        QTest::newRow("grouped") << 1234.567 << "1,234.567";
        QTest::newRow("one decimal shows two") << 2.5 << "2.50";
        QTest::newRow("whole") << 3.0 << "3.00";
    }

    void editingKeepsTheStoredDigits()
    {
        QFETCH(double, threshold);
        QFETCH(QString, text);

        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        // With price below and a quote of 5000, every threshold in the rows lies below the price,
        // so the store accepts the save.
        const StockAlertRule rule =
            harness.addRule(stock, StockAlertCondition::priceBelow, threshold, quoteOf(stock, 5000));
        harness.deliverQuotes({quoteOf(stock, 5000)});
        StockAlertEditorView *editor = openExisting(harness, rule);
        QCOMPARE(editor->thresholdText(), text);

        // Saved unchanged, the rule keeps its value to the last digit.
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        // Saving without changes must give back the exact stored double. Any rounding in the
        // displayed text would fail this row.
        QCOMPARE(harness.alerts->rules().first().threshold, threshold);
    }

    void thresholdTitleFollowsTheConditionOnly_data()
    {
        QTest::addColumn<StockMarket>("market");

        QTest::newRow("Shanghai") << StockMarket::shanghai;
        QTest::newRow("Shenzhen") << StockMarket::shenzhen;
        QTest::newRow("Beijing") << StockMarket::beijing;
        QTest::newRow("Hong Kong") << StockMarket::hongKong;
        QTest::newRow("United States") << StockMarket::unitedStates;
    }

    // No quote is delivered, so the title cannot depend on one. The same expectation runs for
    // every market in the data.
    void thresholdTitleFollowsTheConditionOnly()
    {
        QFETCH(StockMarket, market);

        // A price threshold reads in 元 whatever the market quotes in.
        const QString priceTitle = QStringLiteral("提醒值（元）");
        const Stock stock = stockOf(QStringLiteral("00700"), QStringLiteral("某股票"), market);
        Harness harness({stock});
        StockAlertEditorView *editor = openNew(harness, stock);
        QVERIFY(showsText(editor, priceTitle));
        pickCondition(editor, StockAlertCondition::percentRise);
        QVERIFY(showsText(editor, QStringLiteral("提醒值（%）")));
        // Checking that the price title is absent confirms it was replaced by the percent title,
        // not shown alongside it.
        QVERIFY(!showsText(editor, priceTitle));
        pickCondition(editor, StockAlertCondition::priceBelow);
        QVERIFY(showsText(editor, priceTitle));
    }

    void currentValueFollowsTheCondition()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 1688.5, 1.234)});
        StockAlertEditorView *editor = openNew(harness, stock);
        // For a price condition, the current value is the price with two decimals and grouping.
        QVERIFY(showsText(editor, QStringLiteral("1,688.50")));
        pickCondition(editor, StockAlertCondition::percentFall);
        // For a percent condition, the current value is the change, signed and rounded to two
        // decimals: 1.234 shows as "+1.23%".
        QVERIFY(showsText(editor, QStringLiteral("+1.23%")));

        // A newer quote reaches the open sheet.
        harness.deliverQuotes({quoteOf(stock, 1690, -0.5)});
        // A newer quote reaches the open sheet through the event loop, so the check retries until
        // the label updates.
        QTRY_VERIFY(showsText(editor, QStringLiteral("-0.50%")));
    }

    void editingKeepsTheTypedText()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        const StockAlertRule rule =
            harness.addRule(stock, StockAlertCondition::percentRise, 3, quoteOf(stock, 10, 0.5));
        StockAlertEditorView *editor = openExisting(harness, rule);
        QVERIFY(showsText(editor, QStringLiteral("编辑提醒")));
        QCOMPARE(editor->condition(), StockAlertCondition::percentRise);
        // A stored threshold of 3 shows as "3.00".
        QCOMPARE(editor->thresholdText(), QStringLiteral("3.00"));

        typeThreshold(editor, QStringLiteral("4.5"));
        pickCondition(editor, StockAlertCondition::priceAbove);
        // Unlike a new rule, an edited rule keeps the typed text when the condition changes.
        QCOMPARE(editor->thresholdText(), QStringLiteral("4.5"));
    }

    void refusalsAreShownAndLoseNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<QString>("message");

        // Not a number: refused by the editor itself.
        QTest::newRow("letters after the number") << "12.5abc" << std::optional<double>(10) << invalidThreshold;
        QTest::newRow("empty") << "" << std::optional<double>(10) << invalidThreshold;
        QTest::newRow("blanks") << "   " << std::optional<double>(10) << invalidThreshold;
        QTest::newRow("exponent") << "1e3" << std::optional<double>(10) << invalidThreshold;
        // Numbers: refused by the store.
        QTest::newRow("zero") << "0" << std::optional<double>(10) << invalidThreshold;
        QTest::newRow("negative") << "-3" << std::optional<double>(10) << invalidThreshold;
        // The default condition is price above, so a threshold equal to the price of 10 counts as
        // already met, and so does 9.5.
        QTest::newRow("already met") << "10" << std::optional<double>(10)
                                     << QStringLiteral("当前行情已经满足该条件，请调整提醒值。");
        QTest::newRow("below the price") << "9.5" << std::optional<double>(10)
                                         << QStringLiteral("当前行情已经满足该条件，请调整提醒值。");
        // Without a quote, a new rule is refused with its own message, whatever value is typed.
        QTest::newRow("no quote") << "1.00" << std::optional<double>()
                                  << QStringLiteral("当前还没有可用行情，请刷新后再设置提醒。");
    }

    void refusalsAreShownAndLoseNothing()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<double>, price);
        QFETCH(QString, message);

        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        if (price)
            harness.deliverQuotes({quoteOf(stock, *price)});
        StockAlertEditorView *editor = openNew(harness, stock);
        typeThreshold(editor, typed);
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);

        // After a refusal, the sheet stays open and idle, keeps the typed text exactly, and
        // neither the in-memory list nor the file holds a rule.
        QCOMPARE(editor->errorMessage(), std::optional<QString>(message));
        QVERIFY(editor->isVisible());
        QVERIFY(!editor->isSaving());
        QCOMPARE(editor->thresholdText(), typed);
        QVERIFY(harness.alerts->rules().isEmpty());
        QVERIFY(harness.savedRules().isEmpty());

        acknowledgeError(editor);
        // The error clears only after the alert is dismissed, possibly on a later event, hence
        // QTRY_COMPARE. After that, the 保存 button is enabled again.
        QTRY_COMPARE(editor->errorMessage(), std::optional<QString>());
        QVERIFY(button(editor, QStringLiteral("保存"))->isEnabled());
    }

    void createsARule()
    {
        const Stock stock = stockOf(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong);
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 300, 1)});

        StockAlertEditorView *editor = openNew(harness, stock);
        QSignalSpy finished(editor, &QDialog::finished);
        // Surrounding blanks and a group separator are accepted: " 1,234.5 " parses to 1234.5
        // under the English (US) default locale.
        typeThreshold(editor, QStringLiteral(" 1,234.5 "));
        // Return in the threshold field saves and finishes the dialog as Accepted. No button is
        // clicked.
        QTest::keyClick(thresholdField(editor), Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        QCOMPARE(harness.alerts->rules().size(), 1);
        const StockAlertRule created = harness.alerts->rules().first();
        QCOMPARE(created.stockID, stock.id);
        QCOMPARE(created.condition, StockAlertCondition::priceAbove);
        QCOMPARE(created.threshold, 1234.5);
        // Comparing with savedRules confirms that the new rule was written to disk as well as
        // stored in memory.
        QCOMPARE(harness.savedRules(), harness.alerts->rules());
    }

    void editsAFiredRuleWithoutAQuote()
    {
        // The watchlist has no quote of this stock: a switched-off rule needs none.
        const Stock stock = stockOf(QStringLiteral("AAPL"), QStringLiteral("苹果"), StockMarket::unitedStates);
        Harness harness({stock});
        const StockAlertRule rule = harness.addRule(stock, StockAlertCondition::priceAbove, 200, quoteOf(stock, 190));
        // The rule is switched off, and the test waits for that to finish before opening the
        // editor.
        fixture::waitForCompletion(harness.alerts->setRuleEnabled(rule, false, std::nullopt));

        StockAlertEditorView *editor = openExisting(harness, rule);
        // The watchlist still has no quote, yet the save below is accepted, unlike the "no quote"
        // refusal for a new rule. The rule stays switched off after the edit.
        QVERIFY(showsText(editor, QStringLiteral("等待行情")));
        pickCondition(editor, StockAlertCondition::priceBelow);
        typeThreshold(editor, QStringLiteral("150"));
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(harness.alerts->rules().first().condition, StockAlertCondition::priceBelow);
        QCOMPARE(harness.alerts->rules().first().threshold, 150.0);
        QVERIFY(!harness.alerts->rules().first().isEnabled);
        QCOMPARE(harness.savedRules(), harness.alerts->rules());
    }

    void aSaveThatCannotReachTheDiskIsToldInTheSheet_data()
    {
        // Runs the disk-failure path for a new rule and for an edited one.
        QTest::addColumn<bool>("editing");
        QTest::newRow("a new rule") << false;
        QTest::newRow("an edited rule") << true;
    }

    void aSaveThatCannotReachTheDiskIsToldInTheSheet()
    {
        QFETCH(bool, editing);

        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        std::optional<StockAlertRule> edited;
        if (editing)
            edited = harness.addRule(stock, StockAlertCondition::priceAbove, 11, quoteOf(stock, 10));
        // A folder where the file goes: no write can replace it, also for root.
        const QString file = *harness.persistence().filePath;
        // The file is removed first so that mkpath can create a directory at the same path.
        // Writing the file then fails.
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file));

        // A QPointer lets the test see the editor being deleted once it closes.
        QPointer<StockAlertEditorView> editor = edited ? openExisting(harness, *edited) : openNew(harness, stock);
        QSignalSpy finished(editor.data(), &QDialog::finished);
        typeThreshold(editor, QStringLiteral("12"));
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);

        // The rule is in the store and armed; the sheet says why it is not on disk.
        QCOMPARE(harness.alerts->rules().size(), 1);
        const StockAlertRule stored = harness.alerts->rules().first();
        QCOMPARE(stored.threshold, 12.0);
        QVERIFY(stored.isEnabled);
        const QString reason = harness.alerts->saveFailureReason();
        QVERIFY(!reason.isEmpty());
        auto *alert = editor->findChild<MessageAlert *>();
        QVERIFY(alert);
        QTRY_VERIFY(alert->isVisible());
        QCOMPARE(alert->title(), QStringLiteral("无法保存提醒"));
        QVERIFY2(alert->message().startsWith(reason), qPrintable(alert->message()));
        QVERIFY(editor->isVisible());
        // The sheet stays open until the alert is read, so finished has not fired yet.
        QCOMPARE(finished.size(), 0);

        // No second save can make the rule twice.
        QPushButton *save = button(editor, QStringLiteral("保存"));
        // With the save done in memory, the button stays disabled. Return and a direct saveRule()
        // call both leave exactly the one stored rule.
        QVERIFY(save && !save->isEnabled());
        QTest::keyClick(thresholdField(editor), Qt::Key_Return);
        editor->saveRule();
        QCOMPARE(harness.alerts->rules(), QList<StockAlertRule>{stored});

        // Once read, the sheet closes as after a save.
        acknowledgeError(editor);
        // Dismissing the alert finishes the dialog as Accepted, the same way a save that reached
        // the disk does, and then the editor is deleted.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Accepted));
        QTRY_VERIFY(!editor);
        QCOMPARE(harness.alerts->rules(), QList<StockAlertRule>{stored});

        // The store writes the rule once the disk takes it again.
        QVERIFY(QDir().rmdir(file));
        fixture::waitForCompletion(harness.alerts->evaluate({}, {}));
        QCOMPARE(harness.savedRules(), QList<StockAlertRule>{stored});
    }

    void escapeCancelsAndReturnOnlySaves()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});

        StockAlertEditorView *editor = openNew(harness, stock);
        QSignalSpy finished(editor, &QDialog::finished);
        // Return on the picker or the cancel button still means 保存, never 取消.
        QTest::keyClick(button(editor, QStringLiteral("取消")), Qt::Key_Return);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(editor->result(), int(QDialog::Accepted));
        QCOMPARE(harness.alerts->rules().size(), 1);

        // A second editor over the same stock. Escape in the field rejects it and adds no rule.
        editor = openNew(harness, stock);
        QSignalSpy cancelled(editor, &QDialog::finished);
        QTest::keyClick(thresholdField(editor), Qt::Key_Escape);
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(editor->result(), int(QDialog::Rejected));
        QCOMPARE(harness.alerts->rules().size(), 1);
    }

    void aSaveWaitingForPermissionKeepsRunningWhenTheSheetCloses()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        // hold makes the notifier's permission query wait until release, so the save stays in
        // progress.
        harness.notifier.hold = true;

        QPointer<StockAlertEditorView> editor = openNew(harness, stock);
        QSignalSpy finished(editor.data(), &QDialog::finished);
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);
        QVERIFY(harness.notifier.isHolding());
        // queries counts permission requests. An unchanged count proves that Return started no
        // second save.
        const int queries = harness.notifier.queries;
        QVERIFY(editor->isSaving());
        // While saving, the save button is relabelled 保存中… and disabled.
        QPushButton *saving = button(editor, QStringLiteral("保存中…"));
        QVERIFY(saving);
        QVERIFY(!saving->isEnabled());
        // No second save while the first waits.
        QTest::keyClick(thresholdField(editor), Qt::Key_Return);
        QCOMPARE(harness.notifier.queries, queries);

        // The cancel button still works; the sheet goes, the save does not.
        QTest::mouseClick(button(editor, QStringLiteral("取消")), Qt::LeftButton);
        QCOMPARE(finished.size(), 1);
        QTRY_VERIFY(!editor); // deleted once closed
        harness.notifier.release();
        QCOMPARE(harness.alerts->rules().size(), 1);
        QCOMPARE(harness.savedRules().size(), 1);
    }

    void aSaveOutlivesItsViewWithoutTouchingIt()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});
        harness.notifier.hold = true;
        // A denied permission ends the save without a rule, and the view has already been deleted
        // when that result arrives.
        harness.notifier.status = StockAlertAuthorization::denied;

        StockAlertEditorView *editor = openNew(harness, stock);
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);
        QVERIFY(harness.notifier.isHolding());
        delete editor;
        // The refusal arrives for a view that is gone: nothing is shown, nothing crashes.
        harness.notifier.release();
        QVERIFY(harness.alerts->rules().isEmpty());
        // No error alert may appear anywhere under the host window for the deleted view.
        QVERIFY(!m_window->findChild<MessageAlert *>());
    }

    void closesWhenItsStockOrRuleLeaves()
    {
        const Stock kept = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        const Stock removed = stockOf(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Harness harness({kept, removed});
        harness.deliverQuotes({quoteOf(kept, 10), quoteOf(removed, 12)});
        const StockAlertRule keptRule = harness.addRule(kept, StockAlertCondition::priceAbove, 11, quoteOf(kept, 10));

        // The stock's removal (for example from the popup) closes a sheet creating a rule for it.
        QPointer<StockAlertEditorView> creating = openNew(harness, removed);
        QSignalSpy creatingFinished(creating.data(), &QDialog::finished);
        // Removing the stock closes a sheet that is creating a rule for it. The dialog finishes as
        // Rejected and is deleted.
        harness.store->removeStock(removed.id);
        QCOMPARE(creatingFinished.size(), 1);
        QCOMPARE(creatingFinished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QTRY_VERIFY(!creating);

        // Deleting the rule closes its sheet.
        QPointer<StockAlertEditorView> editing = openExisting(harness, keptRule);
        QSignalSpy editingFinished(editing.data(), &QDialog::finished);
        // Deleting a rule closes the sheet editing it, also as Rejected.
        harness.alerts->deleteRule(keptRule);
        QCOMPARE(editingFinished.size(), 1);
        QCOMPARE(editingFinished.at(0).at(0).toInt(), int(QDialog::Rejected));

        // Nothing to open for a rule that is gone or a stock that is not watched.
        StockAlertEditorPresenter presenter(*harness.store, *harness.alerts, m_window.get());
        QCOMPARE(presenter.openRule(keptRule.id), nullptr);
        QCOMPARE(presenter.openNewRule(removed.id), nullptr);
    }

    void noRuleForAStockThatLeftDuringTheSave()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        const Stock other = stockOf(QStringLiteral("000001"), QStringLiteral("平安银行"));
        Harness harness({stock, other});
        harness.deliverQuotes({quoteOf(stock, 10), quoteOf(other, 12)});
        const StockAlertRule otherRule =
            harness.addRule(other, StockAlertCondition::priceAbove, 13, quoteOf(other, 12));
        harness.notifier.hold = true;

        QPointer<StockAlertEditorView> editor = openNew(harness, stock);
        QSignalSpy finished(editor.data(), &QDialog::finished);
        QTest::mouseClick(button(editor, QStringLiteral("保存")), Qt::LeftButton);
        QVERIFY(harness.notifier.isHolding());
        // The stock leaves while the permission query is held. When it is released, the dialog
        // finishes once as Rejected, and neither memory nor disk gains a rule for the removed
        // stock.
        harness.store->removeStock(stock.id);
        harness.notifier.release();

        // Closed because the stock left, never reported as saved; no rule watches the stock.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QCOMPARE(harness.alerts->rules(), QList<StockAlertRule>{otherRule});
        QCOMPARE(harness.savedRules(), QList<StockAlertRule>{otherRule});
    }
};

// QTEST_MAIN creates the application object and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestAlertEditor)
#include "tst_AlertEditor.moc"
