// One frame of each detail chart against the floor: a bare QPainter loop that draws the same
// candles or the same polyline into the same 900 x 190 image, antialiased, in the same run.
// The chart's frame holds everything the user sees while hovering (grid, fill, previous close,
// candles, crosshair, dot and card); every frame hovers another point, so the card is drawn
// afresh each time. Then a hover move in the real widget: the pointer crossing the chart three
// pixels per event, each event painted and flushed to the (offscreen) window, with the share
// of the chart such a move repaints, beside a full repaint of the same widget. Each figure is
// the median of 200 frames; the two figures compared are measured in turns, frame by frame.
#include "detail/ChartColors.h"
#include "detail/ChartEventView.h"
#include "detail/IntradayChartRenderer.h"
#include "detail/IntradayDetailChart.h"
#include "detail/KLineChartRenderer.h"
#include "detail/KLineDetailChart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

constexpr int frames = 200;
const QSize chartSize(900, 190);
const QColor riseColor(194, 64, 69);
const QColor fallColor(46, 128, 79);

double median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

double elapsedMicroseconds(const std::function<void(int)> &frame, int i)
{
    QElapsedTimer timer;
    timer.start();
    frame(i);
    return double(timer.nsecsElapsed()) / 1000.0;
}

/// The medians of two kinds of frame, taken in turns, so that both see the same machine: on a
/// shared machine the load changes from one second to the next.
std::pair<double, double> medianMicroseconds(const std::function<void(int)> &first,
                                             const std::function<void(int)> &second)
{
    // A few frames first, so that fonts, glyph caches and the card's shadow are warm.
    for (int i = 0; i < 10; ++i) {
        first(i);
        second(i);
    }
    std::vector<double> a, b;
    for (int i = 0; i < frames; ++i) {
        a.push_back(elapsedMicroseconds(first, i));
        b.push_back(elapsedMicroseconds(second, i));
    }
    return {median(a), median(b)};
}

/// A day of prices that wander like a stock's.
IntradaySeries makeDay(int points)
{
    IntradaySeries series;
    series.symbol = QStringLiteral("600519");
    series.tradingDate = QStringLiteral("20240506");
    series.previousClose = 100;
    const QDateTime open(QDate(2024, 5, 6), QTime(9, 30));
    double price = 100;
    for (int i = 0; i < points; ++i) {
        price += std::sin(i * 0.37) * 0.4 + std::cos(i * 0.11) * 0.25;
        series.points.append(IntradayPoint{open.addSecs(60 * i), price});
    }
    return series;
}

KLineSeries makeCandles(int count)
{
    KLineSeries series;
    series.symbol = QStringLiteral("600519");
    series.period = StockChartPeriod::day;
    const QDateTime first(QDate(2020, 1, 1), QTime(0, 0));
    double close = 100;
    for (int i = 0; i < count; ++i) {
        const double open = close;
        close = open + std::sin(i * 0.53) * 2.1 + std::cos(i * 0.17);
        const double high = std::max(open, close) + 1.2 + std::sin(i) * 0.5;
        const double low = std::min(open, close) - 1.1 - std::cos(i) * 0.5;
        series.points.append(KLinePoint{first.addDays(i), open, close, high, low, 1.5e7 + i * 1000});
    }
    return series;
}

ChartColors colors()
{
    ChartColors c;
    c.line = riseColor;
    c.rise = riseColor;
    c.fall = fallColor;
    return c;
}

/// The floor for candles: each candle's wick and body, the plainest way QPainter draws them.
void floorCandles(QImage &image, const KLineSeries &series)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int n = int(series.points.size());
    double low = series.points.first().low, high = series.points.first().high;
    for (const KLinePoint &c : series.points) {
        low = std::min(low, c.low);
        high = std::max(high, c.high);
    }
    const double h = chartSize.height();
    const double slot = chartSize.width() / double(n);
    auto y = [&](double p) { return h - (p - low) / (high - low) * h; };
    for (int i = 0; i < n; ++i) {
        const KLinePoint &c = series.points.at(i);
        const QColor color = c.close >= c.open ? riseColor : fallColor;
        const double x = (i + 0.5) * slot;
        painter.setPen(QPen(color, 1));
        painter.drawLine(QPointF(x, y(c.high)), QPointF(x, y(c.low)));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        const double top = std::min(y(c.open), y(c.close));
        painter.drawRect(QRectF(x - slot * 0.3, top, slot * 0.6, std::max(1.0, std::abs(y(c.open) - y(c.close)))));
    }
}

/// The floor for the intraday chart: the price polyline alone.
void floorLine(QImage &image, const IntradaySeries &series)
{
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int n = int(series.points.size());
    double low = series.points.first().price, high = low;
    for (const IntradayPoint &p : series.points) {
        low = std::min(low, p.price);
        high = std::max(high, p.price);
    }
    QPolygonF line;
    line.reserve(n);
    for (int i = 0; i < n; ++i)
        line.append(
            QPointF(i * chartSize.width() / double(n - 1),
                    chartSize.height() - (series.points.at(i).price - low) / (high - low) * chartSize.height()));
    painter.setPen(QPen(riseColor, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(line);
}

/// Adds up the regions a widget is asked to paint.
class PaintedArea final : public QObject
{
public:
    qint64 pixels = 0;
    int paints = 0;
    bool counting = false;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (counting && event->type() == QEvent::Paint) {
            for (const QRect &rect : static_cast<QPaintEvent *>(event)->region())
                pixels += qint64(rect.width()) * rect.height();
            ++paints;
        }
        return false;
    }
};

struct Figures
{
    double floor = 0;
    double frame = 0;
    double hoverMove = 0;
    double repaintedShare = 0;
    double fullRepaint = 0;
};

/// The pointer crossing the chart and back, three pixels per event.
QPointF sweep(int i)
{
    const int span = (chartSize.width() - 40) / 3;
    const int step = i % (2 * span);
    const int x = 20 + 3 * (step < span ? step : 2 * span - step);
    return QPointF(x, 60 + (i % 7));
}

template<typename Renderer, typename Chart, typename Series>
Figures measure(const Series &series, const std::function<void(QImage &)> &floor)
{
    const qint64 count = series.points.size();
    const ChartViewport viewport{0, count};
    const Renderer renderer(&series, viewport, colors(), QSizeF(chartSize));
    QImage image(chartSize, QImage::Format_ARGB32_Premultiplied);

    Figures figures;
    std::tie(figures.floor, figures.frame) =
        medianMicroseconds([&](int) { floor(image); },
                           [&](int i) {
                               image.fill(Qt::transparent);
                               QPainter painter(&image);
                               renderer.paint(painter, ChartHover{(i * 7) % count, sweep(i)});
                           });

    QWidget window;
    window.resize(chartSize);
    auto *chart = new Chart(&window);
    chart->setGeometry(QRect(QPoint(), chartSize));
    chart->setColors(colors());
    chart->setSeries(series, viewport);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    PaintedArea area;
    chart->installEventFilter(&area);
    auto *surface = chart->template findChild<ChartEventView *>(QStringLiteral("eventSurface"));
    // The same widget repainting everything, its picture included, as after a drag or a zoom.
    ChartColors other = colors();
    other.fall = Qt::blue;
    std::vector<double> moves, fulls;
    for (int i = 0; i < frames + 10; ++i) {
        area.counting = true;
        const double move = elapsedMicroseconds(
            [&](int n) {
                const QPointF position = sweep(n);
                QMouseEvent event(QEvent::MouseMove, position, surface->mapToGlobal(position), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(surface, &event);
                QCoreApplication::processEvents();
            },
            i);
        area.counting = false;
        const double full = elapsedMicroseconds(
            [&](int n) {
                chart->setColors(n % 2 ? colors() : other);
                QCoreApplication::processEvents();
            },
            i);
        if (i >= 10) {
            moves.push_back(move);
            fulls.push_back(full);
        }
    }
    figures.hoverMove = median(moves);
    figures.fullRepaint = median(fulls);
    if (area.paints > 0)
        figures.repaintedShare = double(area.pixels) / area.paints / (chartSize.width() * chartSize.height());
    return figures;
}

void report(const char *name, const Figures &f)
{
    std::printf("%-22s floor %7.1f us   frame %7.1f us = %.2fx floor   widget: full repaint %7.1f us, "
                "hover move %6.1f us repainting %4.1f %% of the chart\n",
                name, f.floor, f.frame, f.frame / f.floor, f.fullRepaint, f.hoverMove, 100.0 * f.repaintedShare);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::printf("900 x 190, antialiased, median of %d frames; the floor draws the same candles or line\n", frames);
    for (int count : {180, 1000}) {
        const KLineSeries series = makeCandles(count);
        report(qPrintable(QStringLiteral("K-line, %1 candles").arg(count)),
               measure<KLineChartRenderer, KLineDetailChart>(series, [&](QImage &i) { floorCandles(i, series); }));
    }
    for (int count : {241, 390}) {
        const IntradaySeries series = makeDay(count);
        report(qPrintable(QStringLiteral("intraday, %1 points").arg(count)),
               measure<IntradayChartRenderer, IntradayDetailChart>(series, [&](QImage &i) { floorLine(i, series); }));
    }
    return 0;
}
