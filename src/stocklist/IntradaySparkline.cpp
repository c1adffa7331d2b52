/*
 * Renders one stock's intraday price line. setSeries() derives everything once: the finite prices,
 * sampled to at most maximumPlotPoints, and the first, last, low and high summary read out for
 * assistive technology. It also drops the cached path and gives this object a fresh Picture.
 * paint() copies a cached device-pixel image of the line. Under scaling or rotation it strokes the
 * line directly through paintLine(), which builds the path from the samples, rebuilding it only
 * when the box size changes.
 */
#include "IntradaySparkline.h"

#include "core/Formatting.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

IntradaySparkline::IntradaySparkline(const std::optional<IntradaySeries> &series)
{
    setSeries(series);
}

void IntradaySparkline::setSeries(const std::optional<IntradaySeries> &series)
{
    m_prices = plotPrices(series);
    m_summary = summarise(series);
    m_pathSize = QSizeF();
    m_path = QPainterPath();
    // A new Picture rather than clearing the old one, since copies of this sparkline share the old
    // pointer and still paint their own series.
    m_picture = std::make_shared<Picture>();
}

void IntradaySparkline::paint(QPainter &painter, const QRectF &box, const QColor &lineColor,
                              const QColor &emptyLineColor) const
{
    // Stroking the line is most of what a row costs to paint; rows repaint far more often than
    // their minutes change, so the line is drawn once into an image and then copied. The image
    // keeps the sub-pixel offset of the box, so the copy matches a direct stroke.
    const QTransform device = painter.deviceTransform();
    // Only a pure translation can be reproduced by copying pixels; scaling, rotation or an empty
    // box fall back to drawing the line directly, with no cache.
    if (device.type() > QTransform::TxTranslate || box.isEmpty()) {
        paintLine(painter, box, lineColor, emptyLineColor);
        return;
    }
    // The stroke reaches past the box by half its width and the round caps.
    constexpr qreal margin = 2;
    // Worked example: a box at device x 10.3 with margin 2 gives corner 8.3, pixel 8 and phase
    // 0.3; the image is drawn at whole pixel 8 and its line starts at 0.3 + 2 = 2.3 inside it,
    // landing at 10.3 as a direct stroke would.
    const QPointF corner = device.map(box.topLeft() - QPointF(margin, margin));
    const QPointF pixel(std::floor(corner.x()), std::floor(corner.y()));
    const QPointF phase = corner - pixel;
    Picture &picture = *m_picture;
    // The image is redrawn only when the box size, sub-pixel phase or either colour differs from
    // the last paint, so a row moved by whole pixels reuses it.
    if (picture.image.isNull() || picture.boxSize != box.size() || picture.phase != phase
        || picture.lineColor != lineColor || picture.emptyLineColor != emptyLineColor) {
        // One extra pixel each way covers the phase, which is below one pixel; e.g. a 60 × 20 box
        // gives a 65 × 25 image.
        const QSize size(int(std::ceil(box.width() + 2 * margin + 1)), int(std::ceil(box.height() + 2 * margin + 1)));
        picture.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        picture.image.fill(Qt::transparent);
        QPainter canvas(&picture.image);
        paintLine(canvas, QRectF(phase + QPointF(margin, margin), box.size()), lineColor, emptyLineColor);
        picture.boxSize = box.size();
        picture.phase = phase;
        picture.lineColor = lineColor;
        picture.emptyLineColor = emptyLineColor;
    }
    // Back from device pixels to the painter's coordinates: a plain shift.
    painter.drawImage(pixel - QPointF(device.dx(), device.dy()), picture.image);
}

void IntradaySparkline::paintLine(QPainter &painter, const QRectF &box, const QColor &lineColor,
                                  const QColor &emptyLineColor) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // Drawing below is relative to the box's top-left, so the cached path stays in box
    // coordinates.
    painter.translate(box.topLeft());
    if (m_prices.size() >= 2) {
        // The path depends only on the samples and the box size; setSeries() clears it and a new
        // size rebuilds it.
        if (m_pathSize != box.size()) {
            m_path = sparklinePath(m_prices, box.width(), box.height());
            m_pathSize = box.size();
        }
        QPen pen(lineColor, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.drawPath(m_path);
    } else {
        QPen pen(emptyLineColor, 1, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setMiterLimit(10);
        // Qt counts dashes in pen widths: 3 drawn, 3 left out at width 1.
        pen.setDashPattern({3, 3});
        pen.setDashOffset(0);
        painter.setPen(pen);
        painter.drawLine(QPointF(0, box.height() / 2), QPointF(box.width(), box.height() / 2));
    }
    painter.restore();
}

QColor IntradaySparkline::emptyLineColor(bool dark)
{
    return Theme::withOpacity(Theme::label(Theme::Label::secondary, dark), 0.28);
}

QList<double> IntradaySparkline::plotPrices(const std::optional<IntradaySeries> &series)
{
    if (!series)
        return {};
    const QList<IntradayPoint> &points = series->points;
    const bool allFinite = std::all_of(points.cbegin(), points.cend(),
                                       [](const IntradayPoint &point) { return std::isfinite(point.price); });
    // With every price finite, sampling indexes the points directly; e.g. 241 points give step 240
    // / 89 ≈ 2.697, so sample 1 takes point 3 and sample 89 takes point 240, the last.
    if (allFinite && points.size() > maximumPlotPoints) {
        // The usual full day: sampled straight from the points, with no copy of every price.
        QList<double> samples;
        samples.reserve(maximumPlotPoints);
        const double step = double(points.size() - 1) / (maximumPlotPoints - 1);
        const qsizetype last = points.size() - 1;
        for (int i = 0; i < maximumPlotPoints; ++i)
            samples.append(points.at(std::clamp<qsizetype>(std::lround(i * step), 0, last)).price);
        return samples;
    }
    // Otherwise the non-finite prices are dropped first and the step is taken over what remains,
    // so the samples still span the first to the last finite price.
    QList<double> prices;
    prices.reserve(points.size());
    for (const IntradayPoint &point : series->points) {
        if (std::isfinite(point.price))
            prices.append(point.price);
    }
    if (prices.size() <= maximumPlotPoints)
        return prices;
    return downsamplePrices(prices, maximumPlotPoints, double(prices.size() - 1) / (maximumPlotPoints - 1));
}

QList<double> IntradaySparkline::downsamplePrices(const QList<double> &prices, int count, double step)
{
    QList<double> samples;
    // Empty prices or a count of zero or less give an empty list; the clamp holds an oversized
    // step on the last price.
    if (prices.isEmpty() || count <= 0)
        return samples;
    samples.reserve(count);
    const qsizetype last = prices.size() - 1;
    for (int i = 0; i < count; ++i) {
        const qsizetype index = std::clamp<qsizetype>(std::lround(i * step), 0, last);
        samples.append(prices.at(index));
    }
    return samples;
}

QPainterPath IntradaySparkline::sparklinePath(const QList<double> &prices, qreal width, qreal height)
{
    QPainterPath path;
    if (prices.isEmpty())
        return path;
    // lo and range scale each price into the box: e.g. prices 10, 12, 11 in a 100 × 20 box give
    // points (0, 20), (50, 0) and (100, 10).
    const auto [low, high] = std::minmax_element(prices.cbegin(), prices.cend());
    const double lo = *low;
    const double range = *high - lo;
    // With a single price the divisor is held at 1, so its point sits at x 0 and, with range 0, at
    // mid-height.
    const qreal xStep = width / std::max<qsizetype>(prices.size() - 1, 1);
    for (qsizetype i = 0; i < prices.size(); ++i) {
        const QPointF point(i * xStep, range > 0 ? height - (prices.at(i) - lo) / range * height : height / 2);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

QString IntradaySparkline::accessibleValue() const
{
    return summaryText(m_summary);
}

std::optional<IntradaySparkline::Summary> IntradaySparkline::summarise(const std::optional<IntradaySeries> &series)
{
    std::optional<Summary> summary;
    if (!series)
        return summary;
    for (const IntradayPoint &point : series->points) {
        if (!std::isfinite(point.price))
            continue;
        // The first finite price seeds all four fields; later ones update only last, low and high.
        if (!summary) {
            summary = Summary{point.price, point.price, point.price, point.price};
            continue;
        }
        summary->last = point.price;
        summary->low = std::min(summary->low, point.price);
        summary->high = std::max(summary->high, point.price);
    }
    return summary;
}

QString IntradaySparkline::summaryText(const std::optional<Summary> &summary)
{
    // No series, or one with no finite price, gives the no-data text.
    if (!summary)
        return QStringLiteral("暂无分时数据");
    return QStringLiteral("开端 %1，最新 %2，最低 %3，最高 %4")
        .arg(formatTwoDecimals(summary->first), formatTwoDecimals(summary->last), formatTwoDecimals(summary->low),
             formatTwoDecimals(summary->high));
}

QString IntradaySparkline::accessibilitySummary(const std::optional<IntradaySeries> &series)
{
    return summaryText(summarise(series));
}
