// The tray popup with 50 stocks: the time from what a tray click does (show the popup, start a
// refresh) to the popup's first complete paint with its rows, and the time from a refresh of
// 50 quotes to the repainted rows. Each beside its floor from the same run: a window of 50 plain
// QLabel rows (name, price, percent) of the same size, shown, and given 150 new texts.
// Times are medians of several runs, measured up to the event-loop turn after the paint, when
// the window's backing store has been flushed.
#include "popup/MenuStockList.h"
#include "popup/StockMenuBarView.h"
#include "tray/StatusPopupWindow.h"
#include "ui/AppPalettes.h"

#include "core/WatchlistStoreHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStyleFactory>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace watchlisttest;

namespace {

constexpr int stockCount = 50;
constexpr int repetitions = 21;

/// Done once the watched widget has painted while `ready` holds, and the event loop has come
/// round once more (the paint's flush is part of the turn that painted).
class PaintProbe final : public QObject
{
public:
    PaintProbe(QWidget *widget, std::function<bool()> ready)
        : m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }

    bool done() const { return m_done; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted && m_ready()) {
            m_painted = true;
            QMetaObject::invokeMethod(
                this, [this] { m_done = true; }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<bool()> m_ready;
    bool m_painted = false;
    bool m_done = false;
};

double waitMs(const QElapsedTimer &timer, const PaintProbe &probe)
{
    while (!probe.done())
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    return timer.nsecsElapsed() / 1e6;
}

void settle()
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 30)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

QList<Stock> fiftyStocks()
{
    QList<Stock> stocks;
    for (int i = 0; i < stockCount; ++i)
        stocks.append(
            makeStock(QString::number(600000 + i), QStringLiteral("股票%1").arg(i), StockMarket::shanghai, i));
    return stocks;
}

/// Quotes whose prices move with every refresh, so that each refresh repaints, and a day of
/// minutes per stock; both made before the clock starts, so the figures hold no test-double work.
void answerWithPricesFrom(StoreHarness &harness, const QList<Stock> &stocks, double base)
{
    QuoteResults quotes;
    IntradayResults series;
    for (qsizetype i = 0; i < stocks.size(); ++i) {
        StockQuote quote = makeQuote(stocks[i], base + double(i));
        quote.changePercent = (i % 3 == 0 ? -1 : 1) * 0.37 * double(i % 7);
        quote.change = quote.changePercent / 10;
        quotes.insert(stocks[i].id, quote);
        IntradaySeries day = makeSeries(stocks[i], QStringLiteral("20240506"), 241);
        for (IntradayPoint &point : day.points)
            point.price += base / 100;
        series.insert(stocks[i].id, day);
    }
    harness.quoteProvider->fetches.answer = [quotes](const QList<Stock> &) { return quotes; };
    harness.intradayProvider->fetches.answer = [series](const QList<Stock> &) { return series; };
}

/// The floor: a frameless window of the popup's size holding 50 rows of three plain labels.
class LabelRows final : public QWidget
{
public:
    LabelRows()
        : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint)
    {
        auto *area = new QScrollArea;
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setSpacing(0);
        for (int i = 0; i < stockCount; ++i) {
            auto *row = new QHBoxLayout;
            for (int column = 0; column < 3; ++column) {
                auto *label = new QLabel(QStringLiteral("股票%1").arg(i));
                labels.append(label);
                row->addWidget(label);
            }
            rows->addLayout(row);
        }
        area->setWidget(content);
        area->setWidgetResizable(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(area);
        resize(304, 460);
        paintTarget = content;
    }

    QList<QLabel *> labels;
    QWidget *paintTarget = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform's notes on raise() and the like are noise here.
    qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtDebugMsg && type != QtInfoMsg
            && !message.startsWith(QLatin1String("This plugin does not support")))
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(AppPalettes::light());

    StoreHarness harness;
    WatchlistStore &store = harness.makeStore(fiftyStocks());
    const QList<Stock> stocks = store.stocks();
    answerWithPricesFrom(harness, stocks, 10);
    QCoro::Task<void> first = store.refresh();
    Q_UNUSED(first);
    settle();

    // The popup as the tray controller holds it: built ahead, hidden.
    StatusPopupWindow popup;
    auto *view = new StockMenuBarView(store, harness.settings, [&popup] { popup.hide(); });
    popup.setContent(view);
    MenuStockList *list = view->findChild<MenuStockList *>(QStringLiteral("stockList"));
    settle();

    // The store's own share: the same refresh with no view watching.
    std::vector<double> refreshAlone;
    {
        StoreHarness bare;
        WatchlistStore &bareStore = bare.makeStore(fiftyStocks());
        for (int run = 0; run < repetitions; ++run) {
            answerWithPricesFrom(bare, bareStore.stocks(), 10 + run);
            QElapsedTimer timer;
            timer.start();
            QCoro::Task<void> refresh = bareStore.refresh();
            Q_UNUSED(refresh);
            while (bareStore.isRefreshing())
                QCoreApplication::processEvents();
            refreshAlone.push_back(timer.nsecsElapsed() / 1e6);
        }
    }

    std::vector<double> open, openFloor, repaint, repaintFloor;
    LabelRows floor;
    for (int run = 0; run < repetitions; ++run) {
        {
            // What a click on the tray icon does.
            PaintProbe probe(list->rowsWidget(), [list] { return list->isReady(); });
            QElapsedTimer timer;
            timer.start();
            popup.adjustSize();
            popup.popUp(QPoint(100, 30));
            QCoro::Task<void> refresh = store.refresh();
            Q_UNUSED(refresh);
            open.push_back(waitMs(timer, probe));
        }
        settle();
        {
            answerWithPricesFrom(harness, stocks, 10 + run + 1);
            PaintProbe probe(list->rowsWidget(), [] { return true; });
            QElapsedTimer timer;
            timer.start();
            QCoro::Task<void> refresh = store.refresh();
            Q_UNUSED(refresh);
            repaint.push_back(waitMs(timer, probe));
        }
        popup.hide();
        settle();

        {
            PaintProbe probe(floor.paintTarget, [] { return true; });
            QElapsedTimer timer;
            timer.start();
            floor.show();
            openFloor.push_back(waitMs(timer, probe));
        }
        settle();
        {
            PaintProbe probe(floor.paintTarget, [] { return true; });
            QElapsedTimer timer;
            timer.start();
            for (QLabel *label : std::as_const(floor.labels))
                label->setText(QString::number(run * 1.01 + label->text().size(), 'f', 2));
            repaintFloor.push_back(waitMs(timer, probe));
        }
        floor.hide();
        settle();
    }

    // A drag on a stock's chart writes its window on every move, with the popup alive (hidden,
    // as the tray controller keeps it) and with no view watching the store.
    const auto dragMicroseconds = [](WatchlistStore &dragged, const QUuid &stockID) {
        constexpr int moves = 2000;
        const IntradayViewportKey key{stockID, QStringLiteral("20240506")};
        QElapsedTimer timer;
        timer.start();
        for (int move = 0; move < moves; ++move) {
            dragged.chartViewports().setIntradayViewport(ChartViewport{move % 200, 40}, key, 241);
            QCoreApplication::processEvents();
        }
        return timer.nsecsElapsed() / 1e3 / moves;
    };
    const double dragWithPopup = dragMicroseconds(store, stocks.at(0).id);
    double dragAlone = 0;
    {
        StoreHarness bare;
        WatchlistStore &bareStore = bare.makeStore(fiftyStocks());
        dragAlone = dragMicroseconds(bareStore, bareStore.stocks().at(0).id);
    }

    std::printf("tray click to first complete paint, %d stocks:   %7.2f ms (plain QLabel rows shown: %7.2f ms)\n",
                stockCount, median(open), median(openFloor));
    std::printf("repaint after a refresh of %d quotes:          %7.2f ms (150 QLabel texts set:    %7.2f ms)\n",
                stockCount, median(repaint), median(repaintFloor));
    std::printf("of which the store's refresh alone (no view):  %7.2f ms, so the view's share: %.2f ms and %.2f ms\n",
                median(refreshAlone), median(open) - median(refreshAlone), median(repaint) - median(refreshAlone));
    std::printf("a chart drag's move with the popup alive:      %7.2f us (no view watching:         %7.2f us)\n",
                dragWithPopup, dragAlone);
    return 0;
}
