// Long stock names in every view that shows one. Each view is rendered with names of 4, 12, 24
// and 100 Chinese characters and a 40-letter Latin one, and what it paints is measured: the
// name, whole or cut short with "…", stays inside its box and overlaps neither the texts nor
// the controls beside it, and the stock's code shows whole. A cut name is still read whole by
// a screen reader, and shows whole as the tooltip of the button or label that cuts it.

#include "alerts/StockAlertNotificationService.h"
#include "alertviews/AlertCenterView.h"
#include "alertviews/AlertRowIconButton.h"
#include "alertviews/AlertRuleList.h"
#include "alertviews/StockAlertEditorView.h"
#include "detail/StockPriceBlock.h"
#include "marketdata/providers/StockSearchService.h"
#include "platform/DBusNotifications.h"
#include "popup/MenuStockList.h"
#include "popup/StockMenuBarView.h"
#include "popup/StockRow.h"
#include "support/AccessibleTree.h"
#include "support/Children.h"
#include "support/FakeNotificationServer.h"
#include "support/PaintedTexts.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionLabel.h"
#include "watchlist/AddStockResultList.h"
#include "watchlist/AddStockSheetModel.h"
#include "watchlist/AddStockView.h"
#include "watchlist/DeleteStockDialog.h"
#include "watchlist/MainStockRow.h"
#include "watchlist/ManualSearchDebounce.h"
#include "watchlist/WatchlistPaneHarness.h"
#include "watchlist/WatchlistPaneText.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using namespace watchlisttest;

namespace {

/// The narrowest the main window leaves its panes: its least width less the sidebar.
constexpr QSize paneSize{660, 700};

struct NamedStock
{
    QString name;
    QString symbol;
    StockMarket market;
};

/// The views that show a stock's name.
enum class View { popupRow, compactPopupRow, listRow, stockPage, alertRow, alertEditor, deleteDialog, addSheetResult };

/// What a view painted, and where its name has to keep to.
struct Measured
{
    QWidget *root = nullptr;
    QList<paintedtexts::Run> runs;
    /// Where the name's text must stay, in the root's coordinates.
    QRectF box;
    /// Controls the name must not run into.
    QList<QWidget *> neighbours;
    /// Texts the view paints beside the name (the price, a button's): they must show.
    QStringList neighbourTexts;
    /// What the run that holds the name shows before and after it ("删除 ", " · 600519").
    QString before;
    QString after;
    /// A text that must show whole, inside `codeBox` (the name's box unless set).
    QString code;
    QRectF codeBox;
    /// A dialog: every one of its texts lies within it.
    bool textsWithinRoot = false;
};

QRectF within(const QWidget *widget, const QWidget *root)
{
    return QRectF(widget->mapTo(root, QPoint()), widget->size());
}

/// Rectangles that share more than a hair: neighbouring lines of text may touch.
bool overlap(const QRectF &a, const QRectF &b)
{
    return a.adjusted(1, 1, -1, -1).intersects(b.adjusted(1, 1, -1, -1));
}

QString describe(const QRectF &rect)
{
    return QStringLiteral("(%1, %2 %3×%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
}

/// A search that finds the one stock.
class OneResultSearch final : public StockSearchService
{
public:
    explicit OneResultSearch(StockSearchResult result)
        : m_result(std::move(result))
    {
    }
    QCoro::Task<QList<StockSearchResult>> search(QString, QPointer<HttpCancellation>) override
    {
        co_return QList<StockSearchResult>{m_result};
    }

private:
    StockSearchResult m_result;
};

} // namespace

Q_DECLARE_METATYPE(View)

class TestLongStockNames : public QObject
{
    Q_OBJECT

    /// The stores of the stock, with its quote and one alert rule.
    std::unique_ptr<PaneHarness> m_pane;
    Stock m_stock;
    StockAlertRule m_rule;
    /// The view measured, when it is not the pane.
    std::unique_ptr<QWidget> m_view;
    std::unique_ptr<OneResultSearch> m_search;

    void open(const NamedStock &named)
    {
        m_stock = makeStock(named.symbol, named.name, named.market, 0);
        m_rule = ruleFor(m_stock);
        m_pane = std::make_unique<PaneHarness>(QList<Stock>{m_stock}, QList<StockAlertRule>{m_rule});
        m_pane->stores.answerEverythingAtOnce();
        QCoro::waitFor(m_pane->store().refresh());
        m_pane->view->resize(paneSize);
    }

    /// Shows `view` and takes it as the one measured.
    template<class T>
    T *showView(T *view)
    {
        m_view.reset(view);
        view->show();
        if (!QTest::qWaitForWindowExposed(view))
            qWarning("the view did not show");
        return view;
    }

    /// Lets what the views have queued happen: the rows taking the store's quotes, layouts.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
    }

    QString codeLine(bool compact = false) const
    {
        return m_stock.symbol + (compact ? QString() : QStringLiteral(" · ") + stockmarket::title(m_stock.market));
    }

    void measurePopupRow(Measured &measured, bool compact)
    {
        m_pane->stores.settings.setCompactMode(compact);
        for (MenuRowField field : {MenuRowField::icon, MenuRowField::name, MenuRowField::symbol, MenuRowField::price,
                                   MenuRowField::percent, MenuRowField::chart})
            m_pane->stores.settings.setField(field, true);
        auto *view = showView(new StockMenuBarView(m_pane->store(), m_pane->stores.settings, [] {}));
        auto *list = fixture::child<MenuStockList>(view, "stockList");
        QTRY_VERIFY(list->isReady());
        settle();
        const QRectF row = *list->presentedRowRect(m_stock.id);
        // The name and code lines may reach into the row's padding above and below, not beside.
        const QRectF identity = StockRow::layout(row, list->rowFields(), RowMetrics::of(compact)).identity;
        measured.root = view;
        measured.box = QRectF(identity.left(), row.top(), identity.width(), row.height())
                           .translated(list->scrollArea()->viewport()->mapTo(view, QPoint()));
        measured.neighbourTexts = {QStringLiteral("10.00"), QStringLiteral("+0.50%")};
        measured.code = codeLine(compact);
    }

    void measureListRow(Measured &measured)
    {
        settle();
        WatchlistStockList *list = m_pane->list();
        QWidget *view = m_pane->view.get();
        const QRectF row = *list->presentedRowRect(m_stock.id);
        const QRectF content = row.adjusted(WatchlistStockList::rowPadding, MainStockRow::verticalPadding,
                                            -WatchlistStockList::rowPadding, -MainStockRow::verticalPadding);
        measured.root = view;
        measured.box =
            MainStockRow::columns(content).identity.translated(list->scrollArea()->viewport()->mapTo(view, QPoint()));
        measured.neighbourTexts = {QStringLiteral("10.00"), QStringLiteral("+1.00"), QStringLiteral("+0.50%")};
        measured.code = codeLine();
    }

    void measureStockPage(Measured &measured)
    {
        m_pane->store().navigation().setSelectedStockID(m_stock.id);
        QWidget *view = m_pane->view.get();
        StockPriceBlock *block = nullptr;
        QTRY_VERIFY((block = view->findChild<StockPriceBlock *>()) && block->isVisible());
        settle();
        measured.root = view;
        measured.box = within(block, view);
        measured.neighbourTexts = {QStringLiteral("10.00"), QStringLiteral("+1.00"), QStringLiteral("+0.50%")};
        measured.code = m_stock.symbol + QStringLiteral("  ·  ") + stockmarket::title(m_stock.market);
    }

    void measureAlertRow(Measured &measured)
    {
        auto *view = showView(new AlertCenterView(m_pane->store(), *m_pane->alerts, m_pane->notifier, {}));
        view->resize(paneSize);
        auto *list = view->findChild<AlertRuleList *>();
        StockAlertRuleRow *row = nullptr;
        QTRY_VERIFY((row = list->row(m_rule.id)) && row->isVisible());
        settle();
        measured.root = view;
        measured.box = within(row, view);
        measured.neighbours = {row->enabledSwitch(), row->editButton(), row->deleteButton()};
        measured.neighbourTexts = {QStringLiteral("10.00")};
        measured.code = m_stock.symbol;
    }

    void measureAlertEditor(Measured &measured)
    {
        auto *editor = showView(
            new StockAlertEditorView(m_pane->store(), *m_pane->alerts, m_stock, std::nullopt, m_pane->view.get()));
        settle();
        measured.root = editor;
        measured.box = editor->layout()->contentsRect();
        measured.neighbourTexts = {QStringLiteral("创建提醒")};
        measured.after = QStringLiteral(" · ") + m_stock.symbol;
        measured.code = m_stock.symbol;
        measured.textsWithinRoot = true;
    }

    void measureDeleteDialog(Measured &measured)
    {
        // As the pane asks, with the rule that goes with the stock.
        auto *dialog =
            showView(new DeleteStockDialog(watchlistpane::deleteConfirmationMessage(m_stock, m_pane->alerts->rules()),
                                           watchlistpane::deleteButtonTitle(m_stock), m_pane->view.get()));
        settle();
        measured.root = dialog;
        measured.box = within(fixture::child<QPushButton>(dialog, "deleteButton"), dialog);
        measured.neighbours = {fixture::child<QPushButton>(dialog, "cancelButton")};
        measured.neighbourTexts = {QStringLiteral("取消")};
        measured.before = QStringLiteral("删除 ");
        measured.code = QStringLiteral("（") + m_stock.symbol + QStringLiteral("）");
        measured.codeBox = dialog->rect();
        measured.textsWithinRoot = true;
    }

    void measureAddSheetResult(Measured &measured)
    {
        m_search = std::make_unique<OneResultSearch>(
            StockSearchResult{m_stock.symbol, m_stock.name, QStringLiteral("ZGGS"), m_stock.market});
        auto debounce = std::make_unique<ManualSearchDebounce>();
        ManualSearchDebounce *pause = debounce.get();
        auto *sheet = showView(
            new AddStockView(m_pane->store(), *m_search, *m_pane->stores.quoteProvider, nullptr, std::move(debounce)));
        sheet->model().setQuery(QStringLiteral("zg"));
        pause->elapse();
        auto *list = fixture::child<AddStockResultList>(sheet, "resultList");
        QTRY_VERIFY(!list->results().isEmpty() && list->isVisible());
        settle();
        measured.root = sheet;
        measured.box = QRectF(list->rowRect(0)).translated(list->mapTo(sheet, QPoint()));
        measured.neighbourTexts = {QStringLiteral("ZGGS")};
        measured.code = codeLine();
    }

    void measure(View view, Measured &measured)
    {
        switch (view) {
        case View::popupRow: return measurePopupRow(measured, false);
        case View::compactPopupRow: return measurePopupRow(measured, true);
        case View::listRow: return measureListRow(measured);
        case View::stockPage: return measureStockPage(measured);
        case View::alertRow: return measureAlertRow(measured);
        case View::alertEditor: return measureAlertEditor(measured);
        case View::deleteDialog: return measureDeleteDialog(measured);
        case View::addSheetResult: return measureAddSheetResult(measured);
        }
    }

    /// Whether the run shows the name, whole or cut, between the texts that go with it.
    static bool showsName(const QString &run, const Measured &measured, const QString &name)
    {
        if (!run.startsWith(measured.before) || !run.endsWith(measured.after)
            || run.size() <= measured.before.size() + measured.after.size())
            return false;
        const QString shown =
            run.mid(measured.before.size(), run.size() - measured.before.size() - measured.after.size());
        return shown == name
            || (shown.endsWith(QStringLiteral("…")) && shown.size() > 1 && name.startsWith(shown.chopped(1)));
    }

private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void cleanup()
    {
        m_view.reset();
        m_pane.reset();
        m_search.reset();
    }

    void aNameKeepsToItsBox_data()
    {
        QTest::addColumn<View>("view");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<StockMarket>("market");
        const struct
        {
            const char *label;
            NamedStock stock;
        } names[] = {
            {"4 characters", {QStringLiteral("贵州茅台"), QStringLiteral("600519"), StockMarket::shanghai}},
            {"12 characters",
             {QStringLiteral("中国工商银行股份有限公司"), QStringLiteral("601398"), StockMarket::shanghai}},
            {"24 characters",
             {QStringLiteral("中国建设银行股份有限公司境外上市外资股份有限公司"), QStringLiteral("00939"),
              StockMarket::hongKong}},
            {"100 characters",
             {QStringLiteral("长江和记实业有限公司").repeated(10), QStringLiteral("00001"), StockMarket::hongKong}},
            {"40 Latin letters",
             {QStringLiteral("TAIWAN SEMICONDUCTOR MANUFACTURING CO LT"), QStringLiteral("TSM"),
              StockMarket::unitedStates}},
        };
        const struct
        {
            const char *label;
            View view;
        } views[] = {
            {"popup row", View::popupRow},         {"compact popup row", View::compactPopupRow},
            {"list row", View::listRow},           {"stock page", View::stockPage},
            {"alert centre row", View::alertRow},  {"alert editor", View::alertEditor},
            {"delete dialog", View::deleteDialog}, {"add-sheet result", View::addSheetResult},
        };
        for (const auto &view : views) {
            for (const auto &named : names) {
                QTest::addRow("%s, %s", view.label, named.label)
                    << view.view << named.stock.name << named.stock.symbol << named.stock.market;
            }
        }
    }

    void aNameKeepsToItsBox()
    {
        QFETCH(View, view);
        QFETCH(QString, name);
        QFETCH(QString, symbol);
        QFETCH(StockMarket, market);
        open({name, symbol, market});
        Measured measured;
        measure(view, measured);
        if (QTest::currentTestFailed())
            return;
        measured.runs = paintedtexts::of(measured.root);
        QStringList painted;
        for (const paintedtexts::Run &run : std::as_const(measured.runs))
            painted.append(run.text + describe(run.rect));
        const QString seen = painted.join(QStringLiteral("\n  "));

        QList<paintedtexts::Run> named;
        for (const paintedtexts::Run &run : std::as_const(measured.runs)) {
            if (showsName(run.text, measured, name))
                named.append(run);
        }
        QVERIFY2(named.size() == 1, qPrintable(QStringLiteral("the name is not shown once in\n  ") + seen));
        const paintedtexts::Run &shown = named.first();
        QVERIFY2(measured.box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(shown.rect),
                 qPrintable(QStringLiteral("%1 %2 leaves its box %3")
                                .arg(shown.text, describe(shown.rect), describe(measured.box))));

        for (const paintedtexts::Run &other : std::as_const(measured.runs)) {
            if (other.text != shown.text || other.rect != shown.rect)
                QVERIFY2(!overlap(shown.rect, other.rect),
                         qPrintable(QStringLiteral("%1 %2 runs into %3 %4")
                                        .arg(shown.text, describe(shown.rect), other.text, describe(other.rect))));
        }
        for (const QString &text : std::as_const(measured.neighbourTexts))
            QVERIFY2(!paintedtexts::containing(measured.runs, text).isEmpty(),
                     qPrintable(QStringLiteral("%1 is not shown in\n  %2").arg(text, seen)));
        for (QWidget *neighbour : std::as_const(measured.neighbours)) {
            const QRectF place = within(neighbour, measured.root);
            QVERIFY2(!overlap(shown.rect, place),
                     qPrintable(QStringLiteral("%1 %2 runs into %3 %4")
                                    .arg(shown.text, describe(shown.rect),
                                         QString::fromLatin1(neighbour->metaObject()->className()), describe(place))));
        }
        if (measured.textsWithinRoot) {
            for (const paintedtexts::Run &run : std::as_const(measured.runs))
                QVERIFY2(QRectF(measured.root->rect()).adjusted(-0.5, -0.5, 0.5, 0.5).contains(run.rect),
                         qPrintable(QStringLiteral("%1 %2 leaves the dialog").arg(run.text, describe(run.rect))));
        }

        // The code shows whole, within the view's box for it.
        const QList<paintedtexts::Run> codes = paintedtexts::containing(measured.runs, measured.code);
        const QRectF codeBox = measured.codeBox.isNull() ? measured.box : measured.codeBox;
        QVERIFY2(!codes.isEmpty(),
                 qPrintable(QStringLiteral("%1 is not shown whole in\n  %2").arg(measured.code, seen)));
        for (const paintedtexts::Run &code : codes)
            QVERIFY2(
                codeBox.adjusted(-0.5, -0.5, 0.5, 0.5).contains(code.rect),
                qPrintable(QStringLiteral("%1 %2 leaves %3").arg(code.text, describe(code.rect), describe(codeBox))));

        // Cut short on screen, read whole: by a screen reader, and where the name is a button's or a
        // label's, as the tooltip of what the pointer finds there.
        if (shown.text.contains(QStringLiteral("…"))) {
            const QString whole = measured.before + name + measured.after;
            bool read = false;
            for (QAccessibleInterface *node : accessibletree::walk(measured.root)) {
                for (const QAccessible::Text kind : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
                    read = read || node->text(kind).contains(whole);
            }
            QVERIFY2(read, qPrintable(whole + QStringLiteral(" is not read out")));
            if (qobject_cast<QAbstractButton *>(shown.painter) || qobject_cast<KestrionLabel *>(shown.painter)) {
                QWidget *pointed = measured.root->childAt(shown.rect.center().toPoint());
                QCOMPARE(pointed, shown.painter.data());
                QCOMPARE(pointed->toolTip(), whole);
            }
        }
    }

    void notificationsCarryTheWholeName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("4 characters") << QStringLiteral("贵州茅台");
        QTest::newRow("24 characters") << QStringLiteral("中国建设银行股份有限公司境外上市外资股份有限公司");
        QTest::newRow("100 characters") << QStringLiteral("长江和记实业有限公司").repeated(10);
        QTest::newRow("40 Latin letters") << QStringLiteral("TAIWAN SEMICONDUCTOR MANUFACTURING CO LT");
    }

    void notificationsCarryTheWholeName()
    {
        // The server fits the texts to its bubble itself: the title carries the whole name, and
        // the condition and the value stay in the body, whatever the name's length.
        QFETCH(QString, name);
        FakeNotificationServer server;
        QVERIFY(server.start());
        StockAlertNotificationService service(std::make_unique<DBusNotifications>());
        const Stock stock = makeStock(QStringLiteral("00939"), name, StockMarket::hongKong, 0);
        StockAlertRule rule = ruleFor(stock);
        rule.threshold = 110;
        StockQuote quote = makeQuote(stock, 111);
        bool done = false;
        QCoro::connect(service.deliver(rule, stock, quote), this, [&done] { done = true; });
        QTRY_VERIFY_WITH_TIMEOUT(done, 5000);
        QCOMPARE(server.notifications.size(), 1);
        QCOMPARE(server.notifications.first().summary, name + QStringLiteral(" 已达到提醒条件"));
        QCOMPARE(server.notifications.first().body, QStringLiteral("价格高于 110.00，当前值 111.00"));
    }
};

QTEST_MAIN(TestLongStockNames)
#include "tst_LongStockNames.moc"
