#pragma once

#include "marketdata/records/ChartSeries.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QRectF;

/// The small line of one trading day's minute prices beside a stock: no axes, no labels. The
/// prices are sampled down to at most 90 when the series is set, so painting a full day costs
/// the same as a short one. Without at least two prices it draws a dashed midline instead.
///
/// A plain renderer: rows that paint themselves keep one per stock and call paint() with their
/// own box and colours.
class IntradaySparkline final
{
public:
    static constexpr int maximumPlotPoints = 90;
    static constexpr qreal lineWidth = 1.5;
    static inline const QString accessibleLabel = QStringLiteral("当日分时走势");

    IntradaySparkline() = default;
    explicit IntradaySparkline(const std::optional<IntradaySeries> &series);

    /// Samples the series once; later paints reuse the samples.
    void setSeries(const std::optional<IntradaySeries> &series);
    /// The prices the line is drawn through.
    const QList<double> &plotPrices() const { return m_prices; }
    /// The opening, latest, lowest and highest prices, for assistive technology.
    QString accessibleValue() const;

    /// Paints into `box` (its top-left is the line's origin, y growing downwards): the line in
    /// `lineColor`, or the dashed midline in `emptyLineColor` when there is nothing to draw.
    void paint(QPainter &painter, const QRectF &box, const QColor &lineColor, const QColor &emptyLineColor) const;

    /// The midline's colour: the secondary label colour at opacity 0.28.
    static QColor emptyLineColor(bool dark);

    /// The finite prices of the series, sampled down to maximumPlotPoints when there are more.
    /// Prices that are not finite are left out, so one bad minute cannot break the line.
    static QList<double> plotPrices(const std::optional<IntradaySeries> &series);
    /// For i = 0 … count − 1 the price at the index nearest i × step (halves away from zero),
    /// kept inside the list.
    static QList<double> downsamplePrices(const QList<double> &prices, int count, double step);
    /// The polyline through the prices in a width × height box: first price at the left edge,
    /// last at the right, highest at the top, lowest at the bottom; equal prices run through
    /// the middle.
    static QPainterPath sparklinePath(const QList<double> &prices, qreal width, qreal height);
    /// "开端 …，最新 …，最低 …，最高 …" over every finite point of the series, or "暂无分时数据".
    static QString accessibilitySummary(const std::optional<IntradaySeries> &series);

private:
    /// The line as last painted, in device pixels, for a box, colours and sub-pixel offset; the
    /// copies of a sparkline share it, as they share the samples.
    struct Picture
    {
        QImage image;
        QSizeF boxSize;
        QPointF phase;
        QColor lineColor;
        QColor emptyLineColor;
    };

    void paintLine(QPainter &painter, const QRectF &box, const QColor &lineColor, const QColor &emptyLineColor) const;

    QList<double> m_prices;
    std::shared_ptr<Picture> m_picture = std::make_shared<Picture>();
    /// Opening, latest, lowest and highest finite prices; formatted only when assistive
    /// technology asks, as every refresh sets new series and few are ever read out.
    struct Summary
    {
        double first;
        double last;
        double low;
        double high;
    };
    static std::optional<Summary> summarise(const std::optional<IntradaySeries> &series);
    static QString summaryText(const std::optional<Summary> &summary);
    std::optional<Summary> m_summary;
    /// The path of the last box size painted.
    mutable QSizeF m_pathSize;
    mutable QPainterPath m_path;
};
