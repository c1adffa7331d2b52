// The watchlist pane with 200 stocks: the time to build and first paint the page, and the time
// from a refresh of 200 quotes and minute lines to the repainted page (less the store's own
// share, measured with no view at all), beside two floors that follow the same store: the
// same list made of plain QLabel rows (name, price, change, percent), and those rows each with
// its sparkline drawn as a plain antialiased polyline.

#include "alerts/StockAlertNotifying.h"
#include "alerts/StockAlertStore.h"
#include "core/SettingsStore.h"
#include "core/WatchlistStore.h"
#include "watchlist/WatchlistView.h"

#include "core/Formatting.h"

#include "ViewBenchHarness.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QSettings>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int stockCount = 200;
constexpr int repetitions = 9;

/// Minute lines for every stock at once; each call moves every price.
class MinuteLines final : public StockIntradayProvider
{
public:
    QCoro::Task<IntradayResults> fetchAllIntradaySeries(QList<Stock> stocks) override
    {
        ++m_round;
        IntradayResults results;
        for (const Stock &stock : stocks) {
            IntradaySeries series;
            series.symbol = stock.symbol;
            series.tradingDate = QStringLiteral("2024-05-06");
            const QDateTime open(QDate(2024, 5, 6), QTime(1, 30), Qt::UTC);
            for (int minute = 0; minute < 241; ++minute)
                series.points.append(IntradayPoint{open.addSecs(60 * minute), 10 + std::sin(minute / 20.0 + m_round)});
            results.insert(stock.id, Result<IntradaySeries>(series));
        }
        co_return results;
    }

private:
    int m_round = 0;
};

/// A day's line as the plainest widget draws it: the sampled prices through its box, stroked
/// antialiased on every paint.
class PlainSparkline final : public QWidget
{
public:
    PlainSparkline() { setFixedSize(60, 24); }

    void setPrices(const QList<double> &prices)
    {
        m_prices = prices;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_prices.size() < 2)
            return;
        const auto [low, high] = std::minmax_element(m_prices.cbegin(), m_prices.cend());
        const double range = *high - *low;
        QPolygonF line;
        for (qsizetype i = 0; i < m_prices.size(); ++i)
            line.append(
                QPointF(i * 52.0 / (m_prices.size() - 1), range > 0 ? 24 - (m_prices[i] - *low) / range * 24 : 12));
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::red, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(line.translated(4, 0));
    }

private:
    QList<double> m_prices;
};

/// A floor: the same rows as QLabels in a scroll area of the pane list's height, updated
/// from the store once per turn; with `sparklines`, each row ends in its day's line.
class PlainLabelList final : public QScrollArea
{
public:
    PlainLabelList(WatchlistStore &store, bool sparklines)
        : m_store(store)
    {
        auto *content = new QWidget;
        auto *rows = new QVBoxLayout(content);
        rows->setSpacing(0);
        for (int i = 0; i < store.stocks().size(); ++i) {
            auto *row = new QWidget;
            row->setFixedHeight(58);
            auto *columns = new QHBoxLayout(row);
            QList<QLabel *> labels;
            for (int column = 0; column < 4; ++column) {
                auto *label = new QLabel;
                columns->addWidget(label, column == 0 ? 1 : 0);
                labels.append(label);
            }
            m_labels.append(labels);
            if (sparklines) {
                auto *line = new PlainSparkline;
                columns->addWidget(line);
                m_lines.append(line);
            }
            rows->addWidget(row);
        }
        setWidget(content);
        setWidgetResizable(true);
        setFixedHeight(420);
        QObject::connect(&store, &WatchlistStore::changed, this, [this] {
            if (!m_pending) {
                m_pending = true;
                QMetaObject::invokeMethod(
                    this, [this] { update(); }, Qt::QueuedConnection);
            }
        });
        update();
    }

private:
    void update()
    {
        m_pending = false;
        const QList<Stock> &stocks = m_store.stocks();
        for (qsizetype i = 0; i < stocks.size() && i < m_labels.size(); ++i) {
            const std::optional<StockQuote> quote = m_store.quotes().contains(stocks[i].id)
                ? std::optional(m_store.quotes().value(stocks[i].id))
                : std::nullopt;
            m_labels[i][0]->setText(stocks[i].name);
            m_labels[i][1]->setText(quote ? formatTwoDecimals(quote->price) : QStringLiteral("--.--"));
            m_labels[i][2]->setText(quote ? formatTwoDecimals(quote->change) : QStringLiteral("--"));
            m_labels[i][3]->setText(quote ? formatTwoDecimals(quote->changePercent) + u'%' : QStringLiteral("--%"));
            if (i < m_lines.size())
                m_lines[i]->setPrices(sampled(m_store.intradaySeries().value(stocks[i].id).points));
        }
    }

    /// At most 90 prices spread over the day, as the pane's rows draw.
    static QList<double> sampled(const QList<IntradayPoint> &points)
    {
        QList<double> prices;
        const qsizetype count = std::min<qsizetype>(points.size(), 90);
        for (qsizetype i = 0; i < count; ++i)
            prices.append(points[count < 2 ? 0 : std::lround(double(i) * (points.size() - 1) / (count - 1))].price);
        return prices;
    }

    WatchlistStore &m_store;
    QList<QList<QLabel *>> m_labels;
    QList<PlainSparkline *> m_lines;
    bool m_pending = false;
};

struct Fixture
{
    QTemporaryDir folder;
    QSettings defaults{folder.filePath(QStringLiteral("d.ini")), QSettings::IniFormat};
    SettingsStore settings{&defaults};
    benchharness::StandInNotifier notifier{StockAlertAuthorization::denied};
    StockAlertStore alerts{&notifier, StockAlertPersistence::inDirectory(folder.path()), &defaults,
                           QStringLiteral("stockAlertsGloballyEnabled")};
    std::unique_ptr<WatchlistStore> store;

    Fixture()
    {
        store = benchharness::refreshedStore(folder.path(), benchharness::numberedStocks(stockCount), settings, alerts,
                                             std::make_shared<MinuteLines>());
    }
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    benchharness::TimingApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    Fixture fixture;
    const auto [paneBuild, paneRefresh] = benchharness::measureOpenAndRefresh(*fixture.store, repetitions, [&] {
        return new WatchlistView(*fixture.store, fixture.settings, fixture.alerts);
    });
    const auto [labelBuild, labelRefresh] = benchharness::measureOpenAndRefresh(
        *fixture.store, repetitions, [&] { return new PlainLabelList(*fixture.store, false); });
    const auto [lineBuild, lineRefresh] = benchharness::measureOpenAndRefresh(
        *fixture.store, repetitions, [&] { return new PlainLabelList(*fixture.store, true); });

    std::printf("%d stocks, median of %d runs (ms)\n", stockCount, repetitions);
    std::printf("%-36s %10s %10s\n", "", "build", "refresh");
    std::printf("%-36s %10.2f %10.2f\n", "watchlist pane", paneBuild, paneRefresh);
    std::printf("%-36s %10.2f %10.2f\n", "plain QLabel rows (floor)", labelBuild, labelRefresh);
    std::printf("%-36s %10.2f %10.2f\n", "floor with sparklines", lineBuild, lineRefresh);
    std::printf("%-36s %10.2f %10.2f\n", "ratio pane / floor", paneBuild / labelBuild, paneRefresh / labelRefresh);
    std::printf("%-36s %10.2f %10.2f\n", "ratio pane / floor with sparklines", paneBuild / lineBuild,
                paneRefresh / lineRefresh);
    return 0;
}
