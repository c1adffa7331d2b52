// The add-stock sheet against the search service on a local HTTP server, driven by keys and
// clicks as a user would.

#include "ManualSearchDebounce.h"

#include "core/WatchlistStoreHarness.h"
#include "marketdata/http/HttpError.h"
#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/providers/TencentQuoteProvider.h"
#include "marketdata/providers/TencentStockSearchService.h"
#include "support/AccessibleTree.h"
#include "support/Children.h"
#include "support/FixtureServer.h"
#include "support/ManualHttpTimers.h"
#include "support/QuoteReplies.h"
#include "support/TabStops.h"
#include "ui/ActivitySpinner.h"
#include "ui/kit/KestrionLabel.h"
#include "watchlist/AddStockCodeCheck.h"
#include "watchlist/AddStockResultList.h"
#include "watchlist/AddStockSearchBox.h"
#include "watchlist/AddStockSheetModel.h"
#include "watchlist/AddStockView.h"
#include "watchlist/PlainSymbolButton.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

using namespace watchlisttest;
using namespace std::chrono_literals;

namespace {

// Path of the search requests; init answers it from m_replies, and requestsTo(searchPath) counts
// the searches sent.
const QString searchPath = QStringLiteral("/s3/");
// Path of the East Money quote check; answerQuotes installs its handler, and tests check whether
// it was asked at all.
const QString eastMoneyQuotePath = QStringLiteral("/api/qt/stock/get");

/// How each quote service answers a typed code's check: as real services do, slow ones
/// included (one that never answers, one that sends its reply a byte a second).
enum class QuoteAnswer { quote, noSuchStock, unreachable, hanging, trickling };

// Returns a copy of the reply with trickle set to one second, so the server sends it slowly.
FixtureReply trickled(FixtureReply reply)
{
    reply.trickle = 1s;
    return reply;
}

// The reply of the Tencent quote route for code. quote gives GB18030 quote text for the resolved
// symbol, noSuchStock gives a none-match body, unreachable closes the connection, hanging never
// answers, and trickling is the quote reply sent slowly.
FixtureReply tencentAnswer(QuoteAnswer answer, const QString &code)
{
    const ResolvedStockCode resolved = resolveStockCode(code);
    switch (answer) {
    case QuoteAnswer::quote:
        return FixtureReply::gb18030(
            fixture::tencentQuoteText(resolved.tencentSymbol, resolved.code, QStringLiteral("样本"), 12.5));
    case QuoteAnswer::noSuchStock: return FixtureReply::withBody("v_pv_none_match=\"1\";\n");
    case QuoteAnswer::unreachable: return FixtureReply::failing(FixtureFailure::closeConnection);
    case QuoteAnswer::hanging: return FixtureReply::failing(FixtureFailure::neverAnswer);
    case QuoteAnswer::trickling: return trickled(tencentAnswer(QuoteAnswer::quote, code));
    }
    // Reached only for a value outside the enum.
    return {};
}

// Same cases as tencentAnswer, but as JSON: noSuchStock is a successful reply whose data is null,
// not a failed request.
FixtureReply eastMoneyAnswer(QuoteAnswer answer, const QString &code)
{
    switch (answer) {
    case QuoteAnswer::quote: return FixtureReply::json(fixture::eastMoneyQuoteJson(code, QStringLiteral("样本"), 12.5));
    case QuoteAnswer::noSuchStock: return FixtureReply::json(R"({"rc":0,"rt":4,"data":null})");
    case QuoteAnswer::unreachable: return FixtureReply::failing(FixtureFailure::closeConnection);
    case QuoteAnswer::hanging: return FixtureReply::failing(FixtureFailure::neverAnswer);
    case QuoteAnswer::trickling: return trickled(eastMoneyAnswer(QuoteAnswer::quote, code));
    }
    return {};
}

/// A reply of the search service listing the entries ("sh~600519~贵州茅台~gzmt~GP-A").
FixtureReply searchReply(const QStringList &entries)
{
    // Entries are joined with '^' inside the v_hint text; an empty list gives an empty hint, which
    // init uses for any query without a reply.
    return FixtureReply::withBody(QStringLiteral("v_hint=\"%1\";").arg(entries.join(u'^')).toUtf8());
}

// The Shanghai entry many tests search for; once listed, it is selected as "shanghai:600519".
const QString moutai = QStringLiteral("sh~600519~贵州茅台~gzmt~GP-A");

/// A search that fails the way the HTTP client reports a request cancelled under it.
class CancelledSearch final : public StockSearchService
{
public:
    // Counts how often search was entered, so a test can wait until the failing search was tried.
    int calls = 0;
    // The co_return makes this a coroutine, so the thrown HttpError is caught by the task's
    // promise instead of escaping from the call itself.
    QCoro::Task<QList<StockSearchResult>> search(QString, QPointer<HttpCancellation>) override
    {
        ++calls;
        throw HttpError(HttpError::Kind::cancelled);
        co_return {};
    }
};

/// The ways a sheet goes away.
enum class SheetClose { escape, closeButton, cancelButton, windowClosed, destroyed };

} // namespace

// Each test opens an AddStockView against the FixtureServer. init builds a fresh network manager,
// timers, store and services for every test, and cleanup destroys them again.
class TestAddStockView : public QObject
{
    Q_OBJECT

private:
    // Lives across all tests, so init clears its routes and recorded requests.
    FixtureServer m_server;
    std::unique_ptr<QNetworkAccessManager> m_manager;
    /// The limits of the requests and of a typed code's check end when the test says so.
    std::shared_ptr<ManualHttpTimers> m_timers;
    /// The reply for each query text; other queries find nothing.
    QHash<QString, FixtureReply> m_replies;
    std::unique_ptr<StoreHarness> m_harness;
    std::unique_ptr<TencentStockSearchService> m_search;
    std::unique_ptr<TencentQuoteProvider> m_quotes;
    std::unique_ptr<AddStockView> m_sheet;
    // Points into the debounce that m_sheet owns, so it is valid only while the current sheet
    // exists.
    ManualSearchDebounce *m_debounce = nullptr;

    WatchlistStore &store() { return *m_harness->store; }
    AddStockSheetModel &model() { return m_sheet->model(); }
    AddStockSearchBox *searchBox() { return fixture::child<AddStockSearchBox>(m_sheet.get(), "searchBox"); }
    AddStockResultList *resultList() { return fixture::child<AddStockResultList>(m_sheet.get(), "resultList"); }
    QStackedWidget *resultsArea() { return fixture::child<QStackedWidget>(m_sheet.get(), "resultsArea"); }
    QPushButton *addButton() { return fixture::child<QPushButton>(m_sheet.get(), "addButton"); }
    KestrionLabel *errorLabel() { return fixture::child<KestrionLabel>(m_sheet.get(), "errorLabel"); }
    QLineEdit *field() { return searchBox()->field(); }

    // Every sheet gets a new ManualSearchDebounce, so only the test ends a search pause, and the
    // shared m_timers, so the test fires the sheet's deadlines. Waits for focus on the field
    // because later key clicks are sent to it.
    void openSheet(StockSearchService &search)
    {
        auto debounce = std::make_unique<ManualSearchDebounce>();
        m_debounce = debounce.get();
        m_sheet = std::make_unique<AddStockView>(store(), search, *m_quotes, nullptr, std::move(debounce), m_timers);
        m_sheet->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_sheet.get()));
        QTRY_VERIFY(field()->hasFocus());
    }

    /// Types as the user does: Latin text key by key, Chinese as an input method commits it.
    void type(const QString &text)
    {
        // Latin only when every char is below 0x80; a single non-ASCII char sends the whole string
        // as one input-method commit. So "600" is three key clicks, while "贵州茅台" arrives as one
        // commit.
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin) {
            QTest::keyClicks(field(), text);
            return;
        }
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(field(), &commit);
    }

    /// Ends the pause and waits until the search it started has ended.
    void search()
    {
        // Fails unless typing scheduled a pause. After elapse the model must already report
        // searching, so the search starts directly from the pause's end; then it waits for the
        // search to finish.
        QVERIFY(m_debounce->isPending());
        m_debounce->elapse();
        QVERIFY(model().isSearching());
        QTRY_VERIFY(!model().isSearching());
    }

    // The current page of the search box's stacked widget: the clear button, the spinner or
    // neither, which tests tell apart by qobject_cast.
    QWidget *accessory() { return searchBox()->findChild<QStackedWidget *>()->currentWidget(); }
    QWidget *face() { return resultsArea()->currentWidget(); }
    int rowCount() { return int(resultList()->results().size()); }

    void clickRow(int row)
    {
        AddStockResultList *list = resultList();
        QTest::mouseClick(list, Qt::LeftButton, {}, list->rowRect(row).center());
    }

    /// The quote services answer the typed code's check so.
    ResolvedStockCode answerQuotes(const QString &query, FixtureReply tencent, QuoteAnswer eastMoney)
    {
        // Both routes are keyed on the resolved code: Tencent by its symbol path, East Money by a
        // handler that gives the chosen answer for code.code to any request on its path. The code
        // is returned so tests can check the path and the added symbol.
        const ResolvedStockCode code = resolveStockCode(query);
        m_server.setRoute(QStringLiteral("/q=") + code.tencentSymbol, std::move(tencent));
        m_server.setHandler(eastMoneyQuotePath, [eastMoney, code](const FixtureRequest &) {
            return eastMoneyAnswer(eastMoney, code.code);
        });
        return code;
    }

    /// Types a code and presses Return before any search: the code is checked at once.
    void addTypedCode(const QString &code)
    {
        // Cancelling the pending pause means no search runs, so Return adds the typed text as a
        // code; the button's adding text shows the check has started.
        type(code);
        m_debounce->cancel();
        QTest::keyClick(field(), Qt::Key_Return);
        QVERIFY(model().isAdding());
        QCOMPARE(addButton()->text(), QStringLiteral("添加中…"));
    }

    /// The running deadlines of typed codes' checks.
    QList<ManualHttpTimers::Timer *> checkDeadlines() const
    {
        // Keeps only the running deadline timers whose interval equals addstockcheck::deadline;
        // deadline timers with other intervals are left out.
        QList<ManualHttpTimers::Timer *> running;
        for (ManualHttpTimers::Timer *timer : m_timers->alive(HttpTimerRole::deadline))
            if (timer->running && timer->interval == addstockcheck::deadline)
                running.append(timer);
        return running;
    }

    // Replies are children of the manager while they exist, so this turns false only once every
    // reply, aborted or finished, has been deleted.
    bool requestsInFlight() const { return !m_manager->findChildren<QNetworkReply *>().isEmpty(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_server.isListening());
        m_replies.clear();
        m_server.clearRequests();
        m_server.clearRoutes();
        // A typed code is asked for its quote before it is added.
        m_server.setRoute(QStringLiteral("/q=sh600519"), tencentAnswer(QuoteAnswer::quote, QStringLiteral("600519")));
        // Search queries are answered by their q parameter from m_replies; any other query gets an
        // empty hint, meaning no results.
        m_server.setHandler(searchPath, [this](const FixtureRequest &request) {
            return m_replies.value(request.queryValue(u"q"), searchReply({}));
        });
        // A new manager, timers and store for each test, so no reply, timer or stock carries over
        // into the next test.
        m_manager = std::make_unique<QNetworkAccessManager>();
        m_timers = std::make_shared<ManualHttpTimers>();
        m_harness = std::make_unique<StoreHarness>();
        m_harness->makeStore();
        m_harness->answerEverythingAtOnce();
        const QString base = m_server.baseUrl();
        // Both services get their own HttpClient over the same manager and timers, with every
        // endpoint but the last pointed at the fixture server.
        m_search = std::make_unique<TencentStockSearchService>(
            HttpClient(*m_manager, m_timers),
            MarketDataEndpoints{base, base, base, base, base, QStringLiteral("https://finance.qq.com/")});
        m_quotes = std::make_unique<TencentQuoteProvider>(
            HttpClient(*m_manager, m_timers),
            MarketDataEndpoints{base, base, base, base, base, QStringLiteral("https://finance.qq.com/")});
    }

    void cleanup()
    {
        // The sheet goes first because it holds references to the store, the search and the
        // quotes; the services hold clients over the manager, so the manager and timers go last.
        m_sheet.reset();
        m_quotes.reset();
        m_search.reset();
        m_harness.reset();
        m_manager.reset();
        m_timers.reset();
    }

    // Checks the sheet's fixed size, its frameless window-modal flags and its empty prompt state;
    // neither button is auto-default, so Return in the field is not taken by a default button.
    void opensEmptyInThePromptState()
    {
        openSheet(*m_search);
        QCOMPARE(m_sheet->size(), AddStockView::sheetSize);
        QVERIFY(m_sheet->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(m_sheet->windowModality(), Qt::WindowModal);
        QVERIFY(field()->text().isEmpty());
        QCOMPARE(model().face(), AddStockSheetModel::Face::prompt);
        QCOMPARE(addButton()->text(), QStringLiteral("添加"));
        QVERIFY(!addButton()->isEnabled());
        QVERIFY(!addButton()->autoDefault()
                && !fixture::child<QPushButton>(m_sheet.get(), "cancelButton")->autoDefault());
    }

    void searchesOnlyTheTextAfterTheLastPause()
    {
        m_replies.insert(QStringLiteral("600519"), searchReply({moutai}));
        openSheet(*m_search);

        // Three key clicks schedule three pauses of 280 ms, and none of them fires. After "519"
        // only the single elapse in search() sends a request, so the server sees exactly one
        // query, the whole "600519".
        type(QStringLiteral("600"));
        QCOMPARE(m_debounce->scheduled.size(), 3);
        QVERIFY(m_debounce->scheduled.last() == 280ms);
        QVERIFY(!model().isSearching());
        type(QStringLiteral("519"));
        search();

        QCOMPARE(m_server.requestsTo(searchPath).size(), 1);
        QCOMPARE(m_server.requestsTo(searchPath).first().queryValue(u"q"), QStringLiteral("600519"));
        QCOMPARE(model().face(), AddStockSheetModel::Face::results);
        QCOMPARE(rowCount(), 1);
        QCOMPARE(model().selectedID(), QStringLiteral("shanghai:600519"));
        QVERIFY(addButton()->isEnabled());
    }

    void showsTheSpinnerWhileSearchingAndAbortsAnOutdatedRequest()
    {
        // maotai never answers, which keeps one connection open; moutai answers with one row.
        m_replies.insert(QStringLiteral("maotai"), FixtureReply::failing(FixtureFailure::neverAnswer));
        m_replies.insert(QStringLiteral("moutai"), searchReply({moutai}));
        QTRY_COMPARE(m_server.openConnectionCount(), 0); // earlier tests' connections are gone
        openSheet(*m_search);

        type(QStringLiteral("maotai"));
        QVERIFY(qobject_cast<PlainSymbolButton *>(accessory())); // text, no search yet: the clear button
        m_debounce->elapse();
        // After the pause ends, the accessory changes from the clear button to the spinner while
        // the request is open.
        QVERIFY(qobject_cast<ActivitySpinner *>(accessory()));
        QTRY_COMPARE(m_server.requestsTo(searchPath).size(), 1);
        QCOMPARE(m_server.openConnectionCount(), 1);

        // A new text drops the request at once, before its own pause is over.
        field()->selectAll();
        // Replacing the text has to close the hanging connection before the new pause ends; the
        // open connection count going back to zero shows the old request was aborted, not left
        // running.
        type(QStringLiteral("moutai"));
        QTRY_COMPARE(m_server.openConnectionCount(), 0);
        QVERIFY(model().isSearching()); // the aborted search ends silently
        QVERIFY(!model().errorMessage());

        // Only now does the pause of the new text end, and its search lists the moutai row.
        search();
        QCOMPARE(rowCount(), 1);
        QVERIFY(qobject_cast<PlainSymbolButton *>(accessory()));
    }

    // Fifteen entries, codes 000010 to 000024, are cut to maximumResults rows, and the first row
    // is selected. Four Ups from 000013 stop at 000010, the last one staying at the top. Twenty
    // Downs stop at 000021, the twelfth row, so the selection stays at the ends instead of
    // wrapping.
    void keepsAtMostTwelveResultsAndSelectsByMouseAndKeys()
    {
        QStringList entries;
        // 10 + i after "0000" gives the codes 000010 to 000024.
        for (int i = 0; i < 15; ++i)
            entries.append(QStringLiteral("sz~0000%1~股票%1~gp%1~GP-A").arg(10 + i));
        m_replies.insert(QStringLiteral("gp"), searchReply(entries));
        // Drops the first three entries, so the first row of this result set is 000013.
        m_replies.insert(QStringLiteral("gpx"), searchReply(entries.mid(3)));
        openSheet(*m_search);
        type(QStringLiteral("gp"));
        search();
        QCOMPARE(rowCount(), AddStockSheetModel::maximumResults);
        QCOMPARE(model().selectedID(), QStringLiteral("shenzhen:000010"));

        clickRow(2);
        QCOMPARE(model().selectedID(), QStringLiteral("shenzhen:000012"));
        QTest::keyClick(field(), Qt::Key_Down);
        QCOMPARE(model().selectedID(), QStringLiteral("shenzhen:000013"));
        QTest::keyClick(field(), Qt::Key_Up);
        QTest::keyClick(field(), Qt::Key_Up);
        QTest::keyClick(field(), Qt::Key_Up);
        QTest::keyClick(field(), Qt::Key_Up);
        QCOMPARE(model().selectedID(), QStringLiteral("shenzhen:000010"));
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(field(), Qt::Key_Down);
        QCOMPARE(model().selectedID(), QStringLiteral("shenzhen:000021"));

        // A new result set selects its first row again.
        type(QStringLiteral("x"));
        search();
        QCOMPARE(model().selectedID(), QStringLiteral("shenzhen:000013"));

        // Row 1 of the new set is 000014; Return adds that selection as a Shenzhen stock under its
        // listed name.
        clickRow(1);
        QTest::keyClick(field(), Qt::Key_Return);
        QTRY_COMPARE(store().stocks().size(), 1);
        const Stock added = store().stocks().first();
        QCOMPARE(added.symbol, QStringLiteral("000014"));
        QCOMPARE(added.market, StockMarket::shenzhen);
        QCOMPARE(added.name, QStringLiteral("股票14"));
    }

    void everyTabStopIsANamedControl()
    {
        m_replies.insert(QStringLiteral("gz"), searchReply({moutai, QStringLiteral("sz~000001~平安银行~payh~GP-A")}));
        openSheet(*m_search);
        type(QStringLiteral("gz"));
        search();
        m_sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_sheet.get()));
        QList<QWidget *> stops;
        // Expects tabstops::blank to report no tab stops, and the field has to be among the stops
        // it collects.
        QCOMPARE(tabstops::blank(m_sheet.get(), &stops).join(QStringLiteral(", ")), QString());
        QVERIFY(stops.contains(field()));
    }

    void resultsAreButtonsThatSelect()
    {
        m_replies.insert(QStringLiteral("gz"),
                         searchReply({moutai, QStringLiteral("sz~000001~平安银行~payh~GP-A"),
                                      QStringLiteral("hk~00700~腾讯控股~txkg~GP")}));
        openSheet(*m_search);
        type(QStringLiteral("gz"));
        search();

        // Each row has to be the list's accessible child at its own index, and its rect has to
        // cover the row's centre in global coordinates. It must read as a button with the press
        // action, its name and a description, marked selected only when it is the selected row.
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(resultList());
        QCOMPARE(list->role(), QAccessible::List);
        QStringList read;
        for (int i = 0; i < list->childCount(); ++i) {
            QAccessibleInterface *row = list->child(i);
            QCOMPARE(list->indexOfChild(row), i);
            QVERIFY(row->rect().contains(resultList()->mapToGlobal(resultList()->rowRect(i).center())));
            read.append(accessibletree::describe(row) + u' ' + row->text(QAccessible::Description)
                        + (row->state().selected ? QStringLiteral(" selected") : QString()));
        }
        const QString press = QAccessibleActionInterface::pressAction();
        QCOMPARE(read,
                 (QStringList{
                     QStringLiteral("Button 贵州茅台 [%1] 600519 · 沪市 GZMT selected").arg(press),
                     QStringLiteral("Button 平安银行 [%1] 000001 · 深市 PAYH").arg(press),
                     QStringLiteral("Button 腾讯控股 [%1] 00700 · 港股 TXKG").arg(press),
                 }));

        // Pressing row 2 through accessibility selects the Hong Kong stock, and the selected state
        // moves from row 0 to row 2.
        list->child(2)->actionInterface()->doAction(press);
        QCOMPARE(model().selectedID(), QStringLiteral("hongKong:00700"));
        QTRY_VERIFY(list->child(2)->state().selected);
        QVERIFY(!list->child(0)->state().selected);

        // The sheet's own controls are read by their names.
        const QStringList names = accessibletree::shownNames(m_sheet.get());
        for (const QString &name : {QStringLiteral("搜索股票"), QStringLiteral("取消"), QStringLiteral("添加")})
            QVERIFY2(names.contains(name), qPrintable(name + QStringLiteral(" in ") + names.join(u'|')));
    }

    // The prefix of each entry names its market. A row whose symbol does not fit that market,
    // digits under us or letters under hk, is still listed but cannot be added.
    void addsUnderTheMarketTheResultNames_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("canAdd");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StockMarket>("market");
        // 920001 alone reads as Shanghai.
        QTest::newRow("Beijing code of Shanghai digits")
            << "bj~920001~北证样本~bzyb~GP-A" << true << "920001" << StockMarket::beijing;
        QTest::newRow("Shenzhen code of Shanghai digits")
            << "sz~600000~深证样本~szyb~GP-A" << true << "600000" << StockMarket::shenzhen;
        QTest::newRow("Hong Kong") << "hk~00700~腾讯控股~txkg~GP-A" << true << "00700" << StockMarket::hongKong;
        // A lowercase United States symbol is stored upper-cased.
        QTest::newRow("United States") << "us~brk.b~伯克希尔~bkxe~GP" << true << "BRK.B" << StockMarket::unitedStates;
        QTest::newRow("United States digits") << "us~600519~错配~cp~GP" << false << "" << StockMarket::unitedStates;
        QTest::newRow("Hong Kong letters") << "hk~abc~错配~cp~GP-A" << false << "" << StockMarket::hongKong;
    }

    // With a valid row, Return closes the sheet as Accepted and stores the stock under the entry's
    // market; with an invalid row nothing is added and the sheet stays open.
    void addsUnderTheMarketTheResultNames()
    {
        QFETCH(QString, entry);
        QFETCH(bool, canAdd);
        QFETCH(QString, symbol);
        QFETCH(StockMarket, market);
        m_replies.insert(QStringLiteral("yb"), searchReply({entry}));
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        type(QStringLiteral("yb"));
        search();
        QCOMPARE(rowCount(), 1);
        QVERIFY(model().selectedID());

        QCOMPARE(addButton()->isEnabled(), canAdd);
        QTest::keyClick(field(), Qt::Key_Return);
        if (!canAdd) {
            QVERIFY(!model().isAdding());
            QVERIFY(store().stocks().isEmpty());
            QVERIFY(m_sheet->isVisible());
            return;
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(store().stocks().size(), 1);
        QCOMPARE(store().stocks().first().symbol, symbol);
        QCOMPARE(store().stocks().first().market, market);
    }

    void typedCodeWhenTheSearchFails_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("canAdd");
        QTest::newRow("a code") << "600519" << true;
        QTest::newRow("a name") << "贵州茅台" << false;
    }

    void typedCodeWhenTheSearchFails()
    {
        QFETCH(QString, query);
        QFETCH(bool, canAdd);
        // The same body as a successful search but with status 500, so the failure comes from the
        // status alone.
        m_replies.insert(query, FixtureReply::withBody(searchReply({moutai}).body, 500));
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        type(query);
        search();

        QCOMPARE(model().face(), AddStockSheetModel::Face::error);
        QCOMPARE(resultsArea()->currentWidget()->isVisible(), true);
        QCOMPARE(errorLabel()->text(), QStringLiteral("股票搜索服务暂时不可用"));
        QVERIFY(errorLabel()->isVisible());
        // The search failed, but text that reads as a code can still be added as typed; a Chinese
        // name cannot.
        QCOMPARE(addButton()->isEnabled(), canAdd);

        QTest::keyClick(field(), Qt::Key_Return);
        if (!canAdd) {
            QVERIFY(!model().isAdding());
            QVERIFY(m_sheet->isVisible());
            QVERIFY(store().stocks().isEmpty());
            return;
        }
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(store().stocks().size(), 1);
        QCOMPARE(store().stocks().first().symbol, QStringLiteral("600519"));
        QCOMPARE(store().stocks().first().market, StockMarket::shanghai);
    }

    void findsNothing_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("canAdd");
        QTest::newRow("a name") << "不存在" << false;
        QTest::newRow("letters read as a code") << "zzzz" << true;
    }

    // An unknown query gets an empty hint, so the noMatch face shows. Add is enabled only when the
    // text reads as a code: "zzzz" can be added, a Chinese name cannot.
    void findsNothing()
    {
        QFETCH(QString, query);
        QFETCH(bool, canAdd);
        openSheet(*m_search);
        type(query);
        search();
        QCOMPARE(model().face(), AddStockSheetModel::Face::noMatch);
        QVERIFY(face()->isVisible());
        QCOMPARE(addButton()->isEnabled(), canAdd);
    }

    // The no-match message has to appear only after a search has answered. It must not show while
    // a pause is pending, or again after the field is cleared and retyped.
    void nothingFoundOnlyOnceASearchAnswered()
    {
        openSheet(*m_search);
        type(QStringLiteral("zzzz"));
        // The pause before the search: nothing has been looked for yet.
        QVERIFY(m_debounce->isPending());
        QVERIFY(model().face() != AddStockSheetModel::Face::noMatch);
        // Scans the visible KestrionLabels for the no-match message text.
        const auto showsNoMatch = [this] {
            const QList<KestrionLabel *> labels = m_sheet->findChildren<KestrionLabel *>();
            return std::any_of(labels.cbegin(), labels.cend(), [](const KestrionLabel *label) {
                return label->isVisible() && label->text() == QStringLiteral("没有找到相关股票");
            });
        };
        QVERIFY(!showsNoMatch());

        search();
        QCOMPARE(model().face(), AddStockSheetModel::Face::noMatch);
        QVERIFY(showsNoMatch());

        // Cleared and typed again: again nothing until the new search answers.
        QTest::mouseClick(searchBox()->clearButton(), Qt::LeftButton);
        type(QStringLiteral("qq"));
        QVERIFY(!showsNoMatch());
    }

    // added is false only when both services say there is no such stock. An unreachable service
    // lets the code be added, even when the other one says it does not know it.
    void typedCodeIsAskedForItsQuoteBeforeItIsAdded_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QuoteAnswer>("tencent");
        QTest::addColumn<QuoteAnswer>("eastMoney");
        QTest::addColumn<bool>("added");
        QTest::newRow("a word neither service knows")
            << "zzzz" << QuoteAnswer::noSuchStock << QuoteAnswer::noSuchStock << false;
        QTest::newRow("mistyped initials") << "gzmtt" << QuoteAnswer::noSuchStock << QuoteAnswer::noSuchStock << false;
        QTest::newRow("a code Tencent knows") << "600519" << QuoteAnswer::quote << QuoteAnswer::noSuchStock << true;
        QTest::newRow("a code only East Money knows")
            << "AAPL" << QuoteAnswer::noSuchStock << QuoteAnswer::quote << true;
        QTest::newRow("services unreachable") << "zzzz" << QuoteAnswer::unreachable << QuoteAnswer::unreachable << true;
        QTest::newRow("Tencent has none, East Money unreachable")
            << "zzzz" << QuoteAnswer::noSuchStock << QuoteAnswer::unreachable << true;
    }

    // A typed code with no search results still enables Add, and Return starts the quote check,
    // which must ask the Tencent route. On success the sheet finishes once with the resolved code
    // stored. On rejection the sheet stays open with the error shown and the text kept, and
    // nothing is stored or saved.
    void typedCodeIsAskedForItsQuoteBeforeItIsAdded()
    {
        QFETCH(QString, query);
        QFETCH(QuoteAnswer, tencent);
        QFETCH(QuoteAnswer, eastMoney);
        QFETCH(bool, added);
        const ResolvedStockCode code = answerQuotes(query, tencentAnswer(tencent, query), eastMoney);
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        type(query);
        search();
        QCOMPARE(rowCount(), 0);
        QVERIFY(addButton()->isEnabled());

        QTest::keyClick(field(), Qt::Key_Return);
        QVERIFY(model().isAdding());
        // Waits for either end of the check: adding stops, or the sheet has finished.
        QTRY_VERIFY(!model().isAdding() || finished.size() == 1);
        QVERIFY(!m_server.requestsTo(QStringLiteral("/q=") + code.tencentSymbol).isEmpty());
        if (added) {
            QTRY_COMPARE(finished.size(), 1);
            QCOMPARE(store().stocks().size(), 1);
            QCOMPARE(store().stocks().first().symbol, code.code);
            return;
        }
        QCOMPARE(finished.size(), 0);
        QVERIFY(store().stocks().isEmpty());
        QVERIFY(m_harness->savedStocks().isEmpty());
        QCOMPARE(model().errorMessage(), std::optional<QString>(QStringLiteral("未找到该股票")));
        QCOMPARE(errorLabel()->text(), QStringLiteral("未找到该股票"));
        QVERIFY(errorLabel()->isVisible());
        QCOMPARE(field()->text(), query); // the typed text stays, to be corrected
        QVERIFY(addButton()->isEnabled());
    }

    // East Money is asked only after Tencent says there is no such stock, so while Tencent is slow
    // East Money is never reached.
    void aSlowCheckEndsAtItsDeadlineAndAdds_data()
    {
        QTest::addColumn<QuoteAnswer>("tencent");
        QTest::addColumn<QuoteAnswer>("eastMoney");
        QTest::addColumn<bool>("eastMoneyAsked");
        QTest::newRow("Tencent never answers") << QuoteAnswer::hanging << QuoteAnswer::noSuchStock << false;
        QTest::newRow("Tencent trickles") << QuoteAnswer::trickling << QuoteAnswer::noSuchStock << false;
        QTest::newRow("East Money never answers") << QuoteAnswer::noSuchStock << QuoteAnswer::hanging << true;
        QTest::newRow("East Money trickles") << QuoteAnswer::noSuchStock << QuoteAnswer::trickling << true;
    }

    void aSlowCheckEndsAtItsDeadlineAndAdds()
    {
        QFETCH(QuoteAnswer, tencent);
        QFETCH(QuoteAnswer, eastMoney);
        QFETCH(bool, eastMoneyAsked);
        const QString query = QStringLiteral("600519");
        const ResolvedStockCode code = answerQuotes(query, tencentAnswer(tencent, query), eastMoney);
        // Path of the service that is slow in this row, whose request the test waits for.
        const QString slowPath = eastMoneyAsked ? eastMoneyQuotePath : QStringLiteral("/q=") + code.tencentSymbol;
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        addTypedCode(query);

        QTRY_COMPARE(m_server.requestsTo(slowPath).size(), 1);
        // A trickling reply has begun: its idle limit starts over with every sign of life.
        if (tencent == QuoteAnswer::trickling || eastMoney == QuoteAnswer::trickling)
            QTRY_VERIFY(m_timers->alive(HttpTimerRole::idle).size() == 1
                        && m_timers->alive(HttpTimerRole::idle).first()->starts > 1);
        QVERIFY(model().isAdding());
        QVERIFY(store().stocks().isEmpty());

        // One limit bounds the whole check, whatever the services do meanwhile.
        QCOMPARE(checkDeadlines().size(), 1);
        // Fires only the deadline timers with the check's interval. The stock is then added and
        // the sheet accepted, although no service confirmed the code.
        m_timers->fire(HttpTimerRole::deadline, addstockcheck::deadline);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(store().stocks().size(), 1);
        QCOMPARE(store().stocks().first().symbol, code.code);
        // The slow request is aborted, not left running, and no service is asked after it.
        QTRY_VERIFY(!requestsInFlight());
        QCOMPARE(!m_server.requestsTo(eastMoneyQuotePath).isEmpty(), eastMoneyAsked);
    }

    void closingTheSheetDuringTheCheckAddsNothing_data()
    {
        QTest::addColumn<SheetClose>("close");
        QTest::newRow("Escape") << SheetClose::escape;
        QTest::newRow("close button") << SheetClose::closeButton;
        QTest::newRow("cancel button") << SheetClose::cancelButton;
        QTest::newRow("window closed") << SheetClose::windowClosed;
        QTest::newRow("sheet destroyed") << SheetClose::destroyed;
    }

    void closingTheSheetDuringTheCheckAddsNothing()
    {
        QFETCH(SheetClose, close);
        const QString query = QStringLiteral("600519");
        // Tencent knows the stock, but answers only when the test lets it.
        FixtureReply slowQuote = tencentAnswer(QuoteAnswer::quote, query);
        // held keeps Tencent's reply on the server until releaseHeld, so the check is still
        // running when the sheet closes.
        slowQuote.held = true;
        const ResolvedStockCode code = answerQuotes(query, slowQuote, QuoteAnswer::quote);
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        addTypedCode(query);
        QTRY_COMPARE(m_server.requestsTo(QStringLiteral("/q=") + code.tencentSymbol).size(), 1);
        QVERIFY(requestsInFlight());

        switch (close) {
        case SheetClose::escape: QTest::keyClick(m_sheet.get(), Qt::Key_Escape); break;
        case SheetClose::closeButton:
            QTest::mouseClick(fixture::child<PlainSymbolButton>(m_sheet.get(), "closeButton"), Qt::LeftButton);
            break;
        case SheetClose::cancelButton:
            QTest::mouseClick(fixture::child<QPushButton>(m_sheet.get(), "cancelButton"), Qt::LeftButton);
            break;
        case SheetClose::windowClosed: QVERIFY(m_sheet->close()); break;
        case SheetClose::destroyed: m_sheet.reset(); break;
        }
        // The destroyed row leaves no dialog to inspect; every other way of closing has to finish
        // exactly once as Rejected and hide the sheet.
        if (m_sheet) {
            QCOMPARE(finished.size(), 1);
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
            QVERIFY(!m_sheet->isVisible());
        }

        // The check's request is aborted at once, and its limit goes with it.
        QTRY_VERIFY(!requestsInFlight());
        QTRY_VERIFY(checkDeadlines().isEmpty());
        // The quote the service would still send, and any limit left to run, add nothing.
        m_server.releaseHeld();
        // Fires every deadline timer whatever its interval, so no leftover limit can complete the
        // add.
        m_timers->fire(HttpTimerRole::deadline);
        // Lets any queued handling run before asserting that nothing was added and East Money was
        // never asked.
        QCoreApplication::processEvents();
        QVERIFY(store().stocks().isEmpty());
        QVERIFY(m_harness->savedStocks().isEmpty());
        QVERIFY(m_server.requestsTo(eastMoneyQuotePath).isEmpty());
        QVERIFY(!requestsInFlight());
        if (m_sheet)
            QCOMPARE(finished.size(), 1);
    }

    void blankQueryAsksNothingAndClearEmptiesIt()
    {
        openSheet(*m_search);
        // Whitespace-only text schedules no pause and keeps the prompt face, but the clear button
        // still shows.
        type(QStringLiteral("   "));
        QVERIFY(!m_debounce->isPending());
        QCOMPARE(model().face(), AddStockSheetModel::Face::prompt);
        QVERIFY(qobject_cast<PlainSymbolButton *>(accessory()));

        m_replies.insert(QStringLiteral("moutai"), searchReply({moutai}));
        // type appends to the field, so the blank text is removed first.
        field()->clear();
        type(QStringLiteral("moutai"));
        search();
        QCOMPARE(rowCount(), 1);
        // Clearing after a search empties the results and the selection, shows neither the clear
        // button nor the spinner, and sends no further request.
        QTest::mouseClick(searchBox()->clearButton(), Qt::LeftButton);
        QVERIFY(field()->text().isEmpty());
        QCOMPARE(model().face(), AddStockSheetModel::Face::prompt);
        QCOMPARE(rowCount(), 0);
        QVERIFY(!model().selectedID());
        QVERIFY(!qobject_cast<PlainSymbolButton *>(accessory()) && !qobject_cast<ActivitySpinner *>(accessory()));
        QCOMPARE(m_server.requestsTo(searchPath).size(), 1);
    }

    void searchCancelledUnderneathEndsAsAFailure()
    {
        // The cancelled HttpError is shown as a search failure with its own message, not treated
        // as a silent abort, and the typed code can still be added.
        CancelledSearch cancelled;
        openSheet(cancelled);
        type(QStringLiteral("600519"));
        m_debounce->elapse();
        QTRY_COMPARE(cancelled.calls, 1);
        QVERIFY(!model().isSearching());
        QCOMPARE(model().face(), AddStockSheetModel::Face::error);
        QCOMPARE(errorLabel()->text(), HttpError(HttpError::Kind::cancelled).message());
        QVERIFY(!qobject_cast<ActivitySpinner *>(accessory()));
        QVERIFY(addButton()->isEnabled()); // the typed code still adds
    }

    void returnDuringAnAddAddsOnceAndTheSheetGoesOnce()
    {
        // While the store's fetch is held, the first Return starts the add and the button turns
        // disabled. Further Returns and clicks during the add must not start another, so the
        // result is one quote request, one stock and one fetch.
        m_harness->quoteProvider->fetches.answer = nullptr; // the add's refresh waits
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        type(QStringLiteral("600519"));
        m_debounce->cancel(); // no search needed for a typed code
        QTest::keyClick(field(), Qt::Key_Return);

        QVERIFY(model().isAdding());
        QCOMPARE(addButton()->text(), QStringLiteral("添加中…"));
        QVERIFY(!addButton()->isEnabled());
        QTest::keyClick(field(), Qt::Key_Return);
        QTest::mouseClick(addButton(), Qt::LeftButton);
        // The typed code's quote is asked once, then the stock is added once.
        QTRY_COMPARE(store().stocks().size(), 1);
        // A Return after the stock is stored but before the refresh ends adds nothing more and
        // does not finish the sheet.
        QTest::keyClick(field(), Qt::Key_Return);
        QCOMPARE(m_server.requestsTo(QStringLiteral("/q=sh600519")).size(), 1);
        QCOMPARE(m_harness->quoteProvider->fetches.calls.size(), 1);
        QCOMPARE(finished.size(), 0);

        m_harness->quoteProvider->fetches.last().complete({});
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        // Runs pending events and counts again, so a queued second finish would show here.
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
    }

    // A listed result is stored at once while the refresh is held. Escape rejects the sheet during
    // the add, and the later end of the refresh neither finishes the sheet again nor removes the
    // stock.
    void closedDuringAnAddStaysClosed()
    {
        m_harness->quoteProvider->fetches.answer = nullptr; // the add's refresh waits
        m_replies.insert(QStringLiteral("600519"), searchReply({moutai}));
        openSheet(*m_search);
        QSignalSpy finished(m_sheet.get(), &QDialog::finished);
        type(QStringLiteral("600519"));
        search();
        QTest::mouseClick(addButton(), Qt::LeftButton);
        QVERIFY(model().isAdding());
        QCOMPARE(store().stocks().size(), 1); // a listed result is added at once
        QTest::keyClick(m_sheet.get(), Qt::Key_Escape);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));

        // The add's refresh ends after the sheet has gone: the sheet stays gone, the stock stays.
        QTRY_COMPARE(m_harness->quoteProvider->fetches.calls.size(), 1);
        m_harness->quoteProvider->fetches.last().complete({});
        QTRY_VERIFY(!store().isRefreshing());
        QCOMPARE(finished.size(), 1);
        QCOMPARE(store().stocks().size(), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before and
// cleanup after every one.
QTEST_MAIN(TestAddStockView)
#include "tst_AddStockView.moc"
