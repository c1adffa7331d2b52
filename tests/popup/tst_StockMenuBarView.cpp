/*
 * Tests the popup stock list view by driving it the way a user would and checking what it shows,
 * how it sizes itself, how it reads to accessibility tools, what it repaints and what order it
 * stores. Most tests build a ViewFixture, which has a store harness create the store, builds the
 * view with counters for dismissals and quits, and hooks up a presenter that records the popup's
 * state each time the main window is shown. Tests then send widget events, change settings, or
 * complete the harness's pending quote and intraday fetches by hand. Tests that need a real popup
 * window, or only the spinner's clock, build their own objects.
 */
#include "popup/MenuBarControls.h"
#include "popup/MenuBarEmptyState.h"
#include "popup/MenuBarFooter.h"
#include "popup/MenuBarHeader.h"
#include "popup/MenuBarLayoutRules.h"
#include "popup/MenuStockList.h"
#include "popup/RefreshSpinner.h"
#include "popup/StockMenuBarView.h"
#include "popup/StockRow.h"
#include "stocklist/ReorderFloatingCopy.h"
#include "support/FloatingCopyProbe.h"

#include "tray/StatusPopupWindow.h"

#include "core/MainWindowPresenter.h"
#include "core/WatchlistOrdering.h"
#include "core/WatchlistStoreHarness.h"
#include "support/AccessibleTree.h"
#include "support/Children.h"
#include "support/PaintRecorder.h"
#include "ui/ActivitySpinner.h"
#include "ui/Theme.h"

#include "support/ReadableTexts.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>

using namespace watchlisttest;

namespace {

/// Records every showing of the main window with the state the popup left behind by then.
class RecordingPresenter final : public MainWindowPresenter
{
public:
    // One record per showMainWindow call, holding the dismissal count, main section and add-stock
    // flag as they were at that moment. Tests use it to check that the popup was dismissed before
    // the window appeared.
    struct Call
    {
        int dismissals;
        MainSection section;
        bool showingAddStock;
    };
    // Must be set before the navigation can call showMainWindow, because calling an empty
    // std::function throws std::bad_function_call. ViewFixture sets it in its constructor.
    std::function<Call()> snapshot;
    QList<Call> calls;
    // Each call appends one fresh snapshot, so calls.size() counts how many times the window was
    // shown.
    void showMainWindow() override { calls.append(snapshot()); }
};

// Stocks are named by single characters counted from 'A' and numbered from 600000. For example,
// lettered(3) gives A/600000, B/600001 and C/600002, so tests can compare orders as short strings
// such as "ABCD".
QList<Stock> lettered(int count)
{
    QList<Stock> stocks;
    for (int i = 0; i < count; ++i) {
        const QString letter(QChar('A' + i));
        stocks.append(makeStock(QString::number(600000 + i), letter, StockMarket::shanghai, i));
    }
    return stocks;
}

// Owns the harness, the view and the recording presenter for one test. The lambdas it builds
// capture this, so they read the fixture's live counters.
struct ViewFixture
{
    // With answerAtOnce false, fetches stay pending until the test completes harness.quoteProvider
    // or intradayProvider fetches itself. The answer mode is set before makeStore, and the view is
    // built only after the store exists because it takes *harness.store.
    explicit ViewFixture(const QList<Stock> &stocks, bool answerAtOnce = true)
    {
        if (answerAtOnce)
            harness.answerEverythingAtOnce();
        harness.makeStore(stocks);
        // The view's dismiss callback only bumps the counter, so tests can check whether a
        // hand-off closed the popup and in which order.
        view = std::make_unique<StockMenuBarView>(*harness.store, harness.settings, [this] { ++dismissals; });
        view->setQuitHandler([this] { ++quits; });
        // The snapshot reads dismissals and navigation state at the moment the window is shown,
        // not when the fixture is built.
        presenter.snapshot = [this] {
            return RecordingPresenter::Call{dismissals, harness.store->navigation().mainSection(),
                                            harness.store->navigation().isShowingAddStock()};
        };
        harness.store->navigation().setMainWindowPresenter(&presenter);
    }

    // Releases the left button on the rows before destroying the view. This covers tests that end
    // with the button still pressed, so QTest's record of a held button does not carry into the
    // next test. The rows widget must still exist for this, which is why the release comes before
    // the reset.
    ~ViewFixture()
    {
        QTest::mouseRelease(rows(), Qt::LeftButton, {}, QPoint(1, 1));
        view.reset();
    }

    // Returns false instead of failing, so callers wrap it in QVERIFY. The list becomes ready only
    // after its scroll area has reported, and the wait gives up after 5000 ms.
    bool showReady()
    {
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            return false;
        return QTest::qWaitFor([&] { return list()->isReady(); }, 5000);
    }

    // Each accessor looks a child up by object name, so renaming an object in the view breaks
    // these lookups.
    MenuStockList *list() const { return fixture::child<MenuStockList>(view.get(), "stockList"); }
    MenuBarHeader *header() const { return fixture::child<MenuBarHeader>(view.get(), "header"); }
    MenuBarFooter *footer() const { return fixture::child<MenuBarFooter>(view.get(), "footer"); }
    MenuBarEmptyState *emptyState() const { return fixture::child<MenuBarEmptyState>(view.get(), "emptyState"); }
    QLabel *statusLabel() const { return fixture::child<QLabel>(footer(), "statusLabel"); }
    QWidget *rows() const { return list()->rowsWidget(); }
    /// Names of the stocks in the order the list shows.
    QString shown() const
    {
        // Concatenates display names in on-screen order. During a drag preview this can differ
        // from stored(), for example "ACBD" on screen against "ABCD" stored.
        QString text;
        for (const QUuid &id : list()->displayedIDs())
            text += list()->rowModel(id)->displayName;
        return text;
    }
    // The order the store keeps, through watchlistordering::inDisplayOrder. It changes only when a
    // reorder is committed.
    QString stored() const
    {
        QString text;
        for (const Stock &stock : watchlistordering::inDisplayOrder(harness.store->stocks()))
            text += stock.name;
        return text;
    }
    /// The centre of the row at a position, in the rows widget.
    QPoint rowCentre(int position) const
    {
        // The row pitch is 49 px in compact mode and 55 px otherwise, and 27 px down lands in the
        // row's middle. For example, in normal mode position 2 gives y = 2 * 55 + 27 = 137.
        const qreal pitch = harness.settings.compactMode() ? 49 : 55;
        return QPoint(rows()->width() / 2, int(position * pitch + 27));
    }
    /// Whether a separator is painted under the row drawn in a slot (the place of the row at that
    /// position when the list is at rest), read from the rendered rows: the separator's stretch
    /// differs from the gutter left of it. No separator under the last slot is ever in view.
    bool separatorPaintedBelow(int slot) const
    {
        const bool compact = harness.settings.compactMode();
        const QImage image = rows()->grab().toImage();
        // This is the first pixel row below the cell in the slot. For example, slot 1 gives 1 *
        // (cell + separator) + cell.
        const int y = slot * (menubarlayout::cellHeight(compact) + menubarlayout::separatorHeight)
            + menubarlayout::cellHeight(compact);
        // Samples two pixels on the same y: one just inside the right inset, on the separator, and
        // one just left of the separator's start, in the gutter. They differ only when a line is
        // drawn there.
        const int lineX = rows()->width() - menubarlayout::listInset - 2;
        const int gutterX = menubarlayout::listInset + int(RowMetrics::of(compact).separatorInset) - 2;
        // A slot past the rendered image would read outside it, so the probe aborts the run.
        if (y >= image.height())
            qFatal("slot %d's separator lies below the rendered rows", slot);
        return image.pixel(lineX, y) != image.pixel(gutterX, y);
    }
    void settle()
    {
        // qWait(0) followed by processEvents runs posted and queued work, such as a store change
        // reaching the list, before the test checks the result.
        QTest::qWait(0);
        QCoreApplication::processEvents();
    }

    // The harness is declared first, so it outlives the view, which holds a reference to the
    // harness's store.
    StoreHarness harness;
    std::unique_ptr<StockMenuBarView> view;
    RecordingPresenter presenter;
    int dismissals = 0;
    int quits = 0;
};

} // namespace

class StockMenuBarViewTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale so that prices and percentages format as "12.50" and "-1.50%"
    // whatever the machine's locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void emptyWatchlistShowsTheEmptyStateUntilAStockArrives()
    {
        ViewFixture f({});
        // The comma expression shows the view and then passes its pointer to the wait.
        QVERIFY(QTest::qWaitForWindowExposed((f.view->show(), f.view.get())));
        QCOMPARE(fixture::child<QLabel>(f.header(), "countLabel")->text(), QStringLiteral("0 只自选"));
        QVERIFY(f.emptyState()->isVisible());
        QVERIFY(!f.list()->isVisible());
        // 304 px is the width with default settings, matching the width the populated view has in
        // the next test.
        QCOMPARE(f.view->width(), 304);
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("等待更新"));
        // The helper's list must be empty for the texts in the view.
        QCOMPARE(readabletexts::namingTheTrayWrongly(f.view.get()), QStringList());
        QVERIFY(
            readabletexts::of(f.view.get()).contains(QStringLiteral("添加你关注的股票，即可在系统托盘快速查看行情。")));

        // The task is kept in a local and not awaited. The QTRY checks below wait for its effect
        // on the view instead.
        QCoro::Task<void> add = f.harness.store->addStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Q_UNUSED(add);
        QTRY_VERIFY(f.list()->isVisible());
        QVERIFY(!f.emptyState()->isVisible());
        // In place now, but invisible until its scroll area has reported.
        QVERIFY(!f.list()->isReady());
        QVERIFY(f.list()->scrollArea()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTRY_VERIFY(f.list()->isReady());
        QVERIFY(!f.list()->scrollArea()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(fixture::child<QLabel>(f.header(), "countLabel")->text(), QStringLiteral("1 只自选"));
    }

    void sizesFollowTheSettingsAndTheStockCount()
    {
        ViewFixture f(lettered(6));
        QVERIFY(f.showReady());
        QCOMPARE(f.view->width(), 304);
        // Six normal rows would need 6 * 55 = 330 px, so the list is capped at 320 px. In compact
        // mode, 6 * 49 = 294 px fits under the cap.
        QCOMPARE(f.list()->height(), 320);

        f.harness.settings.setCompactMode(true);
        // The width follows the mode and the fields shown: 306 px compact, 326 px compact with
        // price and code added, and 404 px with those fields in normal mode.
        QTRY_COMPARE(f.view->width(), 306);
        QCOMPARE(f.list()->height(), 6 * 49);
        f.harness.settings.setField(MenuRowField::price, true);
        f.harness.settings.setField(MenuRowField::symbol, true);
        QTRY_COMPARE(f.view->width(), 326);
        f.harness.settings.setCompactMode(false);
        QTRY_COMPARE(f.view->width(), 404);
        QCOMPARE(f.list()->height(), 320);

        // "移除股票" removes at once; the height rule applies to the shorter list.
        const QUuid third = f.list()->displayedIDs().at(2);
        // The context menu event is sent at row 2's centre, so the menu's one action applies to C,
        // the third row.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, f.rowCentre(2), f.rows()->mapToGlobal(f.rowCentre(2)));
        QApplication::sendEvent(f.rows(), &menuEvent);
        QMenu *menu = f.list()->rowMenu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->actions().size(), 1);
        QCOMPARE(menu->actions().first()->text(), QStringLiteral("移除股票"));
        // trigger() runs the action without closing the menu, so the test hides the menu itself.
        menu->actions().first()->trigger();
        menu->hide();
        QCOMPARE(f.harness.store->stocks().size(), 5);
        // Removing the stock also drops its quote from the store.
        QVERIFY(!f.harness.store->quotes().contains(third));
        // Five normal rows fit under the cap: 5 * 55 = 275 px. The shown order keeps the others in
        // place.
        QTRY_COMPARE(f.list()->height(), 275);
        QCOMPARE(f.shown(), QStringLiteral("ABDEF"));
    }

    void theListDrawsNoBackgroundOfItsOwn_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theListDrawsNoBackgroundOfItsOwn()
    {
        QFETCH(bool, dark);
        ViewFixture f(lettered(1));
        // The view's palette sets the background colour, so any colour the list painted itself
        // would show up as a difference between the two sample points.
        f.view->setPalette(QPalette(dark ? QColor(30, 30, 30) : QColor(236, 236, 236)));
        QVERIFY(f.showReady());
        // One row in a list 200 high: beside the row (in its side inset) and below it, the
        // popup's own background shows alike.
        const QImage image = f.view->grab().toImage();
        // x = width - 2 lies in the list's side inset, next to the row's card.
        const int x = f.view->width() - 2;
        const int top = f.list()->mapTo(f.view.get(), QPoint(0, 0)).y();
        QCOMPARE(f.list()->height(), 200);
        // top + 27 is beside the only row and top + 150 is empty list space below it. Both samples
        // must show the same popup background.
        QCOMPARE(image.pixelColor(x, top + 27), image.pixelColor(x, top + 150));
    }

    void thePopupWindowTakesTheViewsSize()
    {
        StoreHarness harness;
        harness.answerEverythingAtOnce();
        harness.makeStore(lettered(2));
        StatusPopupWindow popup;
        // The view's dismiss callback hides the popup here, as it would in real use.
        auto *view = new StockMenuBarView(*harness.store, harness.settings, [&] { popup.hide(); });
        popup.setContent(view);
        popup.popUp(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        QCOMPARE(popup.width(), 304);
        const int normalHeight = popup.height();
        // Two rows need only 110 px, yet the list is 200 px high, the same as with one row.
        QCOMPARE(fixture::child<MenuStockList>(view, "stockList")->height(), 200);

        harness.settings.setCompactMode(true);
        QTRY_COMPARE(popup.width(), 306);
        // In compact mode, two rows (98 px) still sit inside the 200 px list, so the window height
        // stays the same.
        QCOMPARE(popup.height(), normalHeight);
        // Five more stocks: the list grows to its cap, and the window with it.
        for (int i = 0; i < 5; ++i) {
            QCoro::Task<void> add = harness.store->addStock(QString::number(600100 + i), QString());
            Q_UNUSED(add);
        }
        // Seven compact rows would need 343 px, so the list stops at the 320 px cap.
        QTRY_COMPARE(fixture::child<MenuStockList>(view, "stockList")->height(), 7 * 49 > 320 ? 320 : 7 * 49);
        // The window grows by exactly what the list gained: 320 - 200 = 120 px.
        QTRY_COMPARE(popup.height(), normalHeight + 120);
    }

    void rowsStayLiveWhileQuotesRefresh()
    {
        ViewFixture f(lettered(3), false);
        QVERIFY(f.showReady());
        const QUuid first = f.list()->displayedIDs().first();
        // Before any quote arrives, rows show placeholders and an empty sparkline.
        QCOMPARE(f.list()->rowModel(first)->percentText, QStringLiteral("--%"));
        QVERIFY(f.list()->rowModel(first)->sparkline.plotPrices().isEmpty());

        f.view->startRefresh();
        // Starting a refresh shows the header's spinner and puts the footer button into its busy
        // state: animating, turning and disabled.
        QTRY_VERIFY(fixture::child<ActivitySpinner>(f.header(), "progressIndicator")->isVisible());
        RefreshSpinner *refresh = f.footer()->refreshButton();
        QVERIFY(refresh->isAnimating());
        QVERIFY(refresh->isTurning());
        QVERIFY(!refresh->isEnabled());
        // A click on the busy button starts nothing.
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Still one quote fetch, because the disabled button ignored the click.
        QCOMPARE(f.harness.quoteProvider->fetches.calls.size(), 1);

        QuoteResults quotes;
        IntradayResults series;
        const QList<Stock> stocks = f.harness.store->stocks();
        for (const Stock &stock : stocks) {
            StockQuote quote = makeQuote(stock, 12.5);
            quote.changePercent = -1.5;
            quote.change = -0.2;
            quotes.insert(stock.id, quote);
            series.insert(stock.id, makeSeries(stock, QStringLiteral("20240506"), 241));
        }
        // The intraday fetch is completed before the quote fetch. The QTRY below waits until the
        // view has taken both.
        f.harness.intradayProvider->fetches.last().complete(series);
        f.harness.quoteProvider->fetches.last().complete(quotes);
        QTRY_VERIFY(!fixture::child<ActivitySpinner>(f.header(), "progressIndicator")->isVisible());
        QVERIFY(!refresh->isAnimating());
        QVERIFY(!refresh->isTurning());
        QVERIFY(refresh->isEnabled());
        QCOMPARE(f.list()->rowModel(first)->percentText, QStringLiteral("-1.50%"));
        QCOMPARE(f.list()->rowModel(first)->priceText, QStringLiteral("12.50"));
        // A 241-point series yields 90 plotted prices for the sparkline.
        QCOMPARE(f.list()->rowModel(first)->sparkline.plotPrices().size(), 90);
        QVERIFY(f.statusLabel()->text().startsWith(QStringLiteral("最后更新：")));
        QVERIFY(!f.footer()->status().isError);

        // The refresh button starts the next one.
        QTest::mouseClick(refresh, Qt::LeftButton);
        // Once idle, the button is enabled again, and each click starts exactly one new quote
        // fetch.
        QCOMPARE(f.harness.quoteProvider->fetches.calls.size(), 2);
        // Every quote in this refresh fails and the intraday answer is empty, so the footer should
        // switch to its error state.
        f.harness.intradayProvider->fetches.last().complete({});
        QuoteResults failures;
        for (const Stock &stock : stocks)
            failures.insert(stock.id, Result<StockQuote>::failure(QuoteProviderError::invalidResponse()));
        f.harness.quoteProvider->fetches.last().complete(failures);

        // An error message turns the status line orange and wins over the earlier success.
        QTRY_COMPARE(f.statusLabel()->text(), QStringLiteral("数据更新失败，已保留上次行情"));
        QVERIFY(f.footer()->status().isError);
        QCOMPARE(f.footer()->status().symbol, QStringLiteral("exclamationmark.triangle"));
        const QColor orange = Theme::system(Theme::SystemColor::orange, false);
        // The error colour reaches the status label, the refresh button and the status symbol
        // alike.
        QCOMPARE(f.statusLabel()->palette().color(QPalette::WindowText), orange);
        QCOMPARE(f.footer()->refreshButton()->color(), orange);
        QCOMPARE(fixture::child<MenuBarSymbol>(f.footer(), "statusSymbol")->color(), orange);
        // The old quotes stay.
        QCOMPARE(f.list()->rowModel(first)->priceText, QStringLiteral("12.50"));
    }

    void aHiddenPopupBuildsNoRowsAndCatchesUpWhenShown()
    {
        ViewFixture f(lettered(3), false);
        QVERIFY(f.showReady());
        const QUuid first = f.list()->displayedIDs().first();
        // While hidden, the view still gets the store's updates. The checks below show it defers
        // rebuilding rows and the status text.
        f.view->hide();

        f.view->startRefresh();
        QuoteResults quotes;
        for (const Stock &stock : f.harness.store->stocks())
            quotes.insert(stock.id, makeQuote(stock, 12.5));
        f.harness.intradayProvider->fetches.last().complete({});
        f.harness.quoteProvider->fetches.last().complete(quotes);
        QTRY_VERIFY(!f.harness.store->isRefreshing());
        // The size still follows: the window takes it before it shows.
        f.harness.settings.setCompactMode(true);
        // Size keeps tracking settings while hidden, so the window has the right size before it
        // appears.
        QTRY_COMPARE(f.view->width(), 306);
        // Row models and the status line still hold their old values while the view is hidden.
        QCOMPARE(f.list()->rowModel(first)->priceText, QStringLiteral("--.--"));
        QCOMPARE(f.statusLabel()->text(), QStringLiteral("等待更新"));

        // Current before anything is painted.
        f.view->show();
        QCOMPARE(f.list()->rowModel(first)->priceText, QStringLiteral("12.50"));
        QVERIFY(f.statusLabel()->text().startsWith(QStringLiteral("最后更新：")));
        QCOMPARE(f.shown(), QStringLiteral("ABC"));
    }

    void onlyTheRowsThatChangedRepaint()
    {
        ViewFixture f(lettered(4), false);
        QVERIFY(f.showReady());
        // Quotes and series are keyed by stocks in display order, so stocks[1] is the second row.
        const QList<Stock> stocks = watchlistordering::inDisplayOrder(f.harness.store->stocks());
        IntradayResults series;
        for (const Stock &stock : stocks)
            series.insert(stock.id, makeSeries(stock, QStringLiteral("20240506"), 241));
        // Every stock gets the same series and a price of 10, except the second stock, which gets
        // the price passed in. A second call with a new price therefore changes one row only.
        const auto refreshWithSecondAt = [&](double price) {
            QuoteResults quotes;
            for (const Stock &stock : stocks)
                quotes.insert(stock.id, makeQuote(stock, stock.id == stocks[1].id ? price : 10));
            f.view->startRefresh();
            f.harness.intradayProvider->fetches.last().complete(series);
            f.harness.quoteProvider->fetches.last().complete(quotes);
        };
        PaintRecorder painted(f.rows());
        refreshWithSecondAt(10);
        // The last row's price confirms that the first refresh has landed. Only then does the
        // paint count matter.
        QTRY_COMPARE(f.list()->rowModel(stocks[3].id)->priceText, QStringLiteral("10.00"));
        QTRY_VERIFY(painted.paints > 0);

        // Paints from the first refresh are forgotten. Only the region painted for the one-row
        // change is measured.
        painted.clear();
        refreshWithSecondAt(11);
        QTRY_COMPARE(f.list()->rowModel(stocks[1].id)->priceText, QStringLiteral("11.00"));
        QTRY_VERIFY(painted.paints > 0);
        // The second row with the separator under it.
        const QRect second(0, 55, f.rows()->width(), 55);
        const QRect beyond = painted.region.subtracted(second).boundingRect();
        QVERIFY2(beyond.isEmpty(),
                 qPrintable(
                     QStringLiteral("repainted beyond the row: y %1, height %2").arg(beyond.y()).arg(beyond.height())));
    }

    void rowsAreReadByNamePriceAndChange_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QList<MenuRowField>>("added");
        QTest::addColumn<QList<MenuRowField>>("removed");
        QTest::addColumn<QStringList>("rows");

        // This is the chart's spoken summary for A's 241-point series. Only A gets a series, so
        // the other rows read "暂无分时数据".
        const QString summary = QStringLiteral("开端 10.00，最新 12.40，最低 10.00，最高 12.40");
        QTest::newRow("default fields")
            << false << QList<MenuRowField>{} << QList<MenuRowField>{}
            << QStringList{QStringLiteral("ListItem A / Chart 当日分时走势 = %1 / StaticText +1.23%").arg(summary),
                           QStringLiteral("ListItem B / Chart 当日分时走势 = 暂无分时数据 / StaticText -0.50%"),
                           QStringLiteral("ListItem C / Chart 当日分时走势 = 暂无分时数据 / StaticText --%"),
                           QStringLiteral("ListItem D / Chart 当日分时走势 = 暂无分时数据 / StaticText --%")};
        // In compact mode with code and price added and the chart removed, each row reads name,
        // code, price and change. C and D got no quote, so they read "--.--" and "--%".
        QTest::newRow("compact, code and price, no chart")
            << true << QList<MenuRowField>{MenuRowField::symbol, MenuRowField::price}
            << QList<MenuRowField>{MenuRowField::chart}
            << QStringList{QStringLiteral("ListItem A / StaticText 600000 / StaticText 12.50 / StaticText +1.23%"),
                           QStringLiteral("ListItem B / StaticText 600001 / StaticText 9.00 / StaticText -0.50%"),
                           QStringLiteral("ListItem C / StaticText 600002 / StaticText --.-- / StaticText --%"),
                           QStringLiteral("ListItem D / StaticText 600003 / StaticText --.-- / StaticText --%")};
        // With the name removed, each row item is named by its code instead.
        QTest::newRow("code without name")
            << false << QList<MenuRowField>{MenuRowField::symbol}
            << QList<MenuRowField>{MenuRowField::name, MenuRowField::chart, MenuRowField::percent}
            << QStringList{QStringLiteral("ListItem 600000 / StaticText 600000"),
                           QStringLiteral("ListItem 600001 / StaticText 600001"),
                           QStringLiteral("ListItem 600002 / StaticText 600002"),
                           QStringLiteral("ListItem 600003 / StaticText 600003")};
    }

    void rowsAreReadByNamePriceAndChange()
    {
        QFETCH(bool, compact);
        QFETCH(QList<MenuRowField>, added);
        QFETCH(QList<MenuRowField>, removed);
        QFETCH(QStringList, rows);

        ViewFixture f(lettered(4), false);
        // Settings are applied before the view is shown, so the rows are built with them from the
        // start.
        f.harness.settings.setCompactMode(compact);
        for (const MenuRowField field : added)
            f.harness.settings.setField(field, true);
        for (const MenuRowField field : removed)
            f.harness.settings.setField(field, false);
        QVERIFY(f.showReady());
        f.view->startRefresh();
        const QList<Stock> stocks = watchlistordering::inDisplayOrder(f.harness.store->stocks());
        QuoteResults quotes;
        // Only A and B get quotes, and only A gets an intraday series, so rows C and D stay on
        // placeholders.
        StockQuote a = makeQuote(stocks.at(0), 12.5);
        a.changePercent = 1.234;
        a.change = 0.15;
        quotes.insert(stocks.at(0).id, a);
        StockQuote b = makeQuote(stocks.at(1), 9);
        b.changePercent = -0.5;
        b.change = -0.05;
        quotes.insert(stocks.at(1).id, b);
        IntradayResults series;
        series.insert(stocks.at(0).id, makeSeries(stocks.at(0), QStringLiteral("20240506"), 241));
        f.harness.intradayProvider->fetches.last().complete(series);
        f.harness.quoteProvider->fetches.last().complete(quotes);
        QTRY_VERIFY(!fixture::child<ActivitySpinner>(f.header(), "progressIndicator")->isVisible());
        // B's price confirms that the quotes reached the row models before the accessible tree is
        // read.
        QTRY_COMPARE(f.list()->rowModel(stocks.at(1).id)->priceText, QStringLiteral("9.00"));

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(f.rows());
        QCOMPARE(list->role(), QAccessible::List);
        QStringList read;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *row = list->child(i);
            QCOMPARE(list->indexOfChild(row), i);
            // Each accessible row's rectangle must contain the centre worked out from the layout
            // pitch. This ties accessible geometry to the painted rows.
            QVERIFY(row->rect().contains(f.rows()->mapToGlobal(f.rowCentre(i))));
            for (int part = 0; part < row->childCount(); ++part) {
                // Child indexes and parent links must agree both ways, which screen readers rely
                // on when walking the tree.
                QCOMPARE(row->indexOfChild(row->child(part)), part);
                QCOMPARE(row->child(part)->parent(), row);
            }
            // A popup row does nothing of its own.
            QVERIFY(accessibletree::actions(row).isEmpty());
            read.append(accessibletree::describeWithChildren(row));
        }
        QCOMPARE(read, rows);

        // The status line is a label read by its text.
        QVERIFY(accessibletree::find(f.view.get(), QAccessible::StaticText, f.statusLabel()->text()));
    }

    void aFailedSaveIsShownUntilASaveSucceeds()
    {
        ViewFixture f(lettered(2));
        QVERIFY(f.showReady());

        // While saves are blocked, the next store change fails to save and logs a warning starting
        // with "Cannot save ". ignoreMessage also fails the test if that warning never comes.
        QVERIFY(f.harness.blockSaves());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        // Moving the last stock to the top changes the order, which makes the store try to save.
        f.harness.store->moveStockToTop(f.harness.store->stocks().last().id);
        const QString reason = f.harness.store->saveFailureReason().value_or(QString());
        QVERIFY(!reason.isEmpty());
        // The footer prefixes the store's own failure reason and shows it as an error.
        QTRY_COMPARE(f.statusLabel()->text(), QStringLiteral("无法保存自选股：") + reason);
        QVERIFY(f.footer()->status().isError);

        QVERIFY(f.harness.unblockSaves());
        // waitFor runs the refresh to completion. After it, the status line returns to the normal
        // last-updated text.
        QCoro::waitFor(f.harness.store->refresh());
        QTRY_VERIFY(f.statusLabel()->text().startsWith(QStringLiteral("最后更新：")));
        QVERIFY(!f.footer()->status().isError);
    }

    void handOffsCloseThePopupFirst()
    {
        ViewFixture f(lettered(2));
        QVERIFY(f.showReady());

        // The gear: the display section, the popup closed, the window a turn later.
        QTest::mouseClick(f.header()->settingsButton(), Qt::LeftButton);
        QCOMPARE(f.dismissals, 1);
        QCOMPARE(f.harness.store->navigation().mainSection(), MainSection::display);
        QVERIFY(f.presenter.calls.isEmpty());
        QTRY_COMPARE(f.presenter.calls.size(), 1);
        // The recorded dismissal count shows the popup was already dismissed when the window was
        // shown.
        QCOMPARE(f.presenter.calls.first().dismissals, 1);

        QTest::mouseClick(f.footer()->openAppButton(), Qt::LeftButton);
        QCOMPARE(f.dismissals, 2);
        QTRY_COMPARE(f.presenter.calls.size(), 2);

        // Adding: the sheet is asked for by the time the window is shown, which opens it then.
        QTest::mouseClick(f.footer()->addStockButton(), Qt::LeftButton);
        QCOMPARE(f.dismissals, 3);
        QTRY_COMPARE(f.presenter.calls.size(), 3);
        // The add-stock request is set before the window is shown, as the snapshot taken at that
        // moment records.
        QCOMPARE(f.presenter.calls.last().showingAddStock, true);

        // Quitting does not close the popup first.
        QTest::mouseClick(f.footer()->quitButton(), Qt::LeftButton);
        // Quit runs the quit handler and leaves the dismissal count unchanged.
        QCOMPARE(f.quits, 1);
        QCOMPARE(f.dismissals, 3);
    }

    void emptyStateAddsToo()
    {
        ViewFixture f({});
        f.view->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.view.get()));
        // The empty state's add button takes the same path as the footer's: dismiss, ask for the
        // sheet, then show the window.
        QTest::mouseClick(f.emptyState()->addStockButton(), Qt::LeftButton);
        QCOMPARE(f.dismissals, 1);
        QTRY_VERIFY(f.harness.store->navigation().isShowingAddStock());
        QCOMPARE(f.presenter.calls.size(), 1);
        QVERIFY(f.presenter.calls.first().showingAddStock);
    }

    void refreshArrowTurnsByTheClock_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<double>("angle");
        // One turn takes 0.75 s, so the angle is 360 * (seconds / 0.75) mod 360. For example, 1.0
        // s is 1.333 turns, giving 120°. 7.5e8 s is exactly 1e9 turns, so the extra 0.1875 s adds
        // a quarter turn, giving 90°.
        QTest::newRow("reference date") << 0.0 << 0.0;
        QTest::newRow("half a turn") << 0.375 << 180.0;
        QTest::newRow("one turn") << 0.75 << 0.0;
        QTest::newRow("a second") << 1.0 << 120.0;
        QTest::newRow("years later") << 7.5e8 + 0.1875 << 90.0;
    }

    void refreshArrowTurnsByTheClock()
    {
        QFETCH(double, seconds);
        QFETCH(double, angle);
        QVERIFY(qAbs(RefreshSpinner::angleAt(seconds) - angle) < 1e-3);

        RefreshSpinner spinner;
        // The spinner's clock is replaced by a fixed time, so the angle depends only on the data
        // row.
        spinner.setClock([seconds] { return seconds; });
        QCOMPARE(spinner.angle(), 0.0); // still while not animating
        spinner.setAnimating(true);
        QVERIFY(qAbs(spinner.angle() - angle) < 1e-3);
        QVERIFY(!spinner.isTurning()); // not on screen: no frames
    }

    void draggingARowPreviewsThenCommitsOnce()
    {
        ViewFixture f(lettered(4));
        QVERIFY(f.showReady());
        QCOMPARE(f.shown(), QStringLiteral("ABCD"));
        // At rest there are separators under slots 0 and 2. The probe cannot look under the last
        // slot.
        QVERIFY(f.separatorPaintedBelow(0));
        QVERIFY(f.separatorPaintedBelow(2));

        // Grab B 8 px below its centre and drag it below C's centre.
        const QPoint grab = f.rowCentre(1) + QPoint(0, 8);
        QTest::mousePress(f.rows(), Qt::LeftButton, {}, grab);
        // A 2 px move does not start a drag.
        QTest::mouseMove(f.rows(), grab + QPoint(0, 2));
        QVERIFY(!f.list()->reorderDrag().isDragging());
        // The target, C's centre plus 20 px, is y 157. Reaching it starts the drag and moves B
        // after C in the preview.
        QTest::mouseMove(f.rows(), f.rowCentre(2) + QPoint(0, 20));
        QVERIFY(f.list()->reorderDrag().isDragging());
        QCOMPARE(f.shown(), QStringLiteral("ACBD"));
        QVERIFY(f.list()->isAnimating());
        // The preview does not touch the store. Only the release commits the new order.
        QCOMPARE(f.stored(), QStringLiteral("ABCD"));
        // The rows start sliding from where they were: B leaves a gap there with its separator
        // under it.
        QVERIFY(f.separatorPaintedBelow(1));

        // The floating copy: above the list (not clipped by it), 12 narrower, under the grab.
        ReorderFloatingCopy *copy = f.list()->floatingCopy();
        QVERIFY(copy->isVisible());
        QCOMPARE(copy->parentWidget(), f.view.get());
        const QWidget *viewport = f.list()->scrollArea()->viewport();
        const QRectF row = copy->rowGeometry();
        // The floating copy's row is 12 px narrower than the viewport and 54 px high, and it is
        // drawn in the view, not in the list.
        QCOMPARE(row.width(), viewport->width() - 12.0);
        QCOMPARE(row.height(), 54.0);
        const QPointF pointer = viewport->mapTo(f.view.get(), QPointF(f.rowCentre(2) + QPoint(0, 20)));
        // The copy keeps the 8 px grab offset, so its centre stays 8 px above the pointer.
        QCOMPARE(row.center().y(), pointer.y() - 8);
        QCOMPARE(row.center().x(), viewport->mapTo(f.view.get(), QPointF(viewport->width() / 2.0, 0)).x());

        // No scrolling during the drag.
        QWheelEvent wheel(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::LeftButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // The wheel event is sent to the viewport mid-drag. The rows widget staying at y 0 shows
        // the list did not scroll.
        QApplication::sendEvent(f.list()->scrollArea()->viewport(), &wheel);
        QCOMPARE(f.rows()->y(), 0);

        // The release at the drag target commits the preview. The store then holds ACBD and has
        // saved all four stocks.
        QTest::mouseRelease(f.rows(), Qt::LeftButton, {}, f.rowCentre(2) + QPoint(0, 20));
        QCOMPARE(f.stored(), QStringLiteral("ACBD"));
        QVERIFY(!copy->isVisible());
        QTRY_VERIFY(!f.list()->isAnimating());
        QCOMPARE(f.shown(), QStringLiteral("ACBD"));
        QCOMPARE(f.harness.savedStocks().size(), 4);
    }

    void theFloatingCopysCardHasCornersOf9()
    {
        ViewFixture f(lettered(4));
        QVERIFY(f.showReady());
        QTest::mousePress(f.rows(), Qt::LeftButton, {}, f.rowCentre(1));
        // A 6 px move is enough to show the floating copy, unlike the 2 px move in the previous
        // test.
        QTest::mouseMove(f.rows(), f.rowCentre(1) + QPoint(0, 6));
        ReorderFloatingCopy *copy = f.list()->floatingCopy();
        QVERIFY(copy->isVisible());
        // The expected corner radius of 9 is scaled by the copy's scale factor. The cut is
        // measured over a square one pixel larger than the radius.
        const qreal radius = 9 * ReorderFloatingCopy::scale;
        const qreal cut = fixture::floatingCopyCornerCut(*copy, radius + 1);
        // The measured cut may differ from the ideal rounded corner's area by at most one square
        // pixel.
        QVERIFY2(std::abs(cut - fixture::roundedCornerCut(radius)) <= 1,
                 qPrintable(QStringLiteral("the corner cuts %1 square pixels").arg(cut)));
        QTest::mouseRelease(f.rows(), Qt::LeftButton, {}, f.rowCentre(1) + QPoint(0, 6));
    }

    void closingMidDragCommitsNothing()
    {
        ViewFixture f(lettered(4));
        QVERIFY(f.showReady());
        QTest::mousePress(f.rows(), Qt::LeftButton, {}, f.rowCentre(0));
        // A is dragged from the top to below D's centre, so the preview becomes BCDA.
        QTest::mouseMove(f.rows(), f.rowCentre(3) + QPoint(0, 10));
        QCOMPARE(f.shown(), QStringLiteral("BCDA"));
        // The rows start sliding from where they were. A, now last, has no separator under it
        // in the first slot, whose row it was; the others have one, D too, no longer last.
        QVERIFY(f.list()->isAnimating());
        QVERIFY(!f.separatorPaintedBelow(0));
        QVERIFY(f.separatorPaintedBelow(1));
        QVERIFY(f.separatorPaintedBelow(2));

        // Hiding the view ends the drag, hides the floating copy and makes the list not ready
        // again.
        f.view->hide();
        QVERIFY(!f.list()->reorderDrag().isDragging());
        QVERIFY(!f.list()->isReady());
        QVERIFY(!f.list()->floatingCopy()->isVisible());
        // The release after hiding commits nothing, so the stored order stays ABCD.
        QTest::mouseRelease(f.rows(), Qt::LeftButton, {}, f.rowCentre(3));
        QCOMPARE(f.stored(), QStringLiteral("ABCD"));

        // Reopened: the stored order, hidden again until the scroll area reports.
        f.view->show();
        QVERIFY(!f.list()->isReady());
        QTRY_VERIFY(f.list()->isReady());
        QCOMPARE(f.shown(), QStringLiteral("ABCD"));
        QVERIFY(!f.list()->isAnimating());
    }

    void aDragThatEndsAnyWayLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("popupStaysOpen");
        QTest::newRow("Escape calls the drag off, not the popup") << QStringLiteral("escape") << "ABCD" << true;
        QTest::newRow("the popup hides") << QStringLiteral("hide") << "ABCD" << false;
        QTest::newRow("the release is lost outside") << QStringLiteral("lost") << "ABCD" << true;
        QTest::newRow("released beside the list: the frozen preview") << QStringLiteral("beside") << "BCDA" << true;
    }

    void aDragThatEndsAnyWayLeavesNothingBehind()
    {
        QFETCH(QString, ending);
        QFETCH(QString, stored);
        QFETCH(bool, popupStaysOpen);
        StoreHarness harness;
        harness.answerEverythingAtOnce();
        harness.makeStore(lettered(4));
        StatusPopupWindow popup;
        auto *view = new StockMenuBarView(*harness.store, harness.settings, [&] { popup.hide(); });
        popup.setContent(view);
        popup.popUp(QPoint(20, 20));
        QVERIFY(QTest::qWaitForWindowExposed(&popup));
        MenuStockList *list = fixture::child<MenuStockList>(view, "stockList");
        QTRY_VERIFY(list->isReady());
        QWidget *rows = list->rowsWidget();
        // The popup uses normal mode here, so centres follow the 55-px pitch directly, as in
        // ViewFixture::rowCentre.
        const auto centre = [&](int position) { return QPoint(rows->width() / 2, position * 55 + 27); };
        const auto shown = [&] {
            QString text;
            for (const QUuid &id : list->displayedIDs())
                text += list->rowModel(id)->displayName;
            return text;
        };
        const auto storedOrder = [&] {
            QString text;
            for (const Stock &stock : watchlistordering::inDisplayOrder(harness.store->stocks()))
                text += stock.name;
            return text;
        };

        // A dragged below D's centre, then moved sideways out of the list: the preview stays.
        QTest::mousePress(rows, Qt::LeftButton, {}, centre(0));
        QTest::mouseMove(rows, centre(3) + QPoint(0, 10));
        // beside is 3 px to the right of the rows, at row 1's height. The drag stays active there.
        const QPoint beside(rows->width() + 3, centre(1).y());
        QTest::mouseMove(rows, beside);
        QVERIFY(list->reorderDrag().isDragging());
        QCOMPARE(shown(), QStringLiteral("BCDA"));
        QVERIFY(list->floatingCopy()->isVisible());

        if (ending == QLatin1String("escape")) {
            // Escape goes to the popup window. During a drag it only calls the drag off and leaves
            // the popup open.
            QTest::keyClick(&popup, Qt::Key_Escape);
            // The button is still down: moving on starts no new drag.
            QTest::mouseMove(rows, centre(2));
            QVERIFY(!list->reorderDrag().isDragging());
            QTest::mouseRelease(rows, Qt::LeftButton, {}, centre(2));
        } else if (ending == QLatin1String("hide")) {
            popup.hide();
            QTest::mouseRelease(rows, Qt::LeftButton, {}, centre(2));
        } else if (ending == QLatin1String("lost")) {
            // The release went to another window; the next move comes with no button held.
            QMouseEvent move(QEvent::MouseMove, QPointF(centre(2)), rows->mapToGlobal(QPointF(centre(2))), Qt::NoButton,
                             Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(rows, &move);
            QVERIFY(!list->reorderDrag().isDragging());
            QTest::mouseRelease(rows, Qt::LeftButton, {}, centre(2)); // the test's own button state
        } else {
            // Released outside the list, the drag commits the preview as it stands, so the store
            // ends up as BCDA.
            QTest::mouseRelease(rows, Qt::LeftButton, {}, beside);
        }

        QCOMPARE(popup.isVisible(), popupStaysOpen);
        QCOMPARE(storedOrder(), stored);
        QVERIFY(!list->reorderDrag().isDragging());
        QVERIFY(!list->reorderDrag().isGestureActive());
        QVERIFY(!list->floatingCopy()->isVisible());
        // After any of the four endings, no drag or gesture is active, the copy is hidden and the
        // rows stop tracking the mouse.
        QVERIFY(!rows->hasMouseTracking());
        // A turn later the rows stand in the stored order, at once, with no gap left.
        QCoreApplication::processEvents();
        QCOMPARE(shown(), stored);
        QVERIFY(!list->isAnimating());
        if (popupStaysOpen) {
            // Each presented rectangle must equal the row's resting frame, which means no gap is
            // left where a row was lifted.
            for (const QUuid &id : list->displayedIDs())
                QCOMPARE(list->presentedRowRect(id).value_or(QRectF()), list->rowFrames().value(id));
        }

        // Escape after the drag is the popup's again.
        if (popupStaysOpen) {
            // With the drag over, Escape reaches the popup and closes it.
            QTest::keyClick(&popup, Qt::Key_Escape);
            QVERIFY(!popup.isVisible());
        }
    }

    void rightClickOpensTheMenuAndNeverDrags()
    {
        ViewFixture f(lettered(3));
        QVERIFY(f.showReady());
        // A right-button press and move must not start a reorder. The order stays ABC.
        QTest::mousePress(f.rows(), Qt::RightButton, {}, f.rowCentre(0));
        QTest::mouseMove(f.rows(), f.rowCentre(2) + QPoint(0, 10));
        QVERIFY(!f.list()->reorderDrag().isDragging());
        QTest::mouseRelease(f.rows(), Qt::RightButton, {}, f.rowCentre(2));
        QCOMPARE(f.stored(), QStringLiteral("ABC"));

        // Between rows (on a separator) there is no menu.
        QContextMenuEvent between(QContextMenuEvent::Mouse, QPoint(100, 54), f.rows()->mapToGlobal(QPoint(100, 54)));
        QApplication::sendEvent(f.rows(), &between);
        QVERIFY(!f.list()->rowMenu()->isVisible());
    }

    void aStockRemovedDuringTheDragIsReconciledAtTheRelease()
    {
        ViewFixture f(lettered(4));
        QVERIFY(f.showReady());
        QTest::mousePress(f.rows(), Qt::LeftButton, {}, f.rowCentre(0));
        QTest::mouseMove(f.rows(), f.rowCentre(3) + QPoint(0, 10));
        QCOMPARE(f.shown(), QStringLiteral("BCDA"));
        // Removing C while the preview shows BCDA leaves the preview as BDA once the change has
        // been processed.
        f.harness.store->removeStock(f.harness.store->stocks().at(2).id); // C, from elsewhere
        f.settle();
        QCOMPARE(f.shown(), QStringLiteral("BDA"));
        // The release lands past the three remaining rows. The commit is the reconciled preview,
        // BDA, not the order from before the drag.
        QTest::mouseRelease(f.rows(), Qt::LeftButton, {}, f.rowCentre(3));
        QCOMPARE(f.stored(), QStringLiteral("BDA"));
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test. Each data
// function feeds its test's rows. The moc include is needed because the Q_OBJECT class is defined
// in this .cpp file.
QTEST_MAIN(StockMenuBarViewTest)
#include "tst_StockMenuBarView.moc"
