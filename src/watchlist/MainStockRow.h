#pragma once

#include "stocklist/IntradaySparkline.h"

#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <optional>

class QPainter;
class SettingsStore;

/// One row of the main window's stock list: the monogram badge tinted by the day's change, the
/// name over the code and market, then price, change and change percent in fixed columns, and
/// the intraday sparkline. A renderer: the list keeps one per stock, hands it the stock's
/// values and has it paint into the row's rectangle. Colours come from the settings at paint
/// time, so a change of colour style needs only a repaint.
class MainStockRow final
{
public:
    static constexpr int spacing = 12;
    static constexpr int verticalPadding = 5;
    static constexpr int badgeSide = 32;
    static constexpr int numberColumnWidth = 88;
    static constexpr int sparklineColumnWidth = 60;
    static constexpr QSize sparklineSize{52, 24};

    /// Where the columns of a row of `width` pixels lie, left to right; the column titles of the
    /// list use the same geometry so that they stand over their numbers.
    struct Columns
    {
        QRectF badge;
        QRectF identity;
        QRectF price;
        QRectF change;
        QRectF percent;
        QRectF sparkline;
    };
    static Columns columns(const QRectF &rect);

    /// `settings` supplies the change colours; it must outlive the row.
    MainStockRow(const SettingsStore &settings, const Stock &stock);

    /// Each returns whether the value changed (and the row needs a repaint).
    bool setStock(const Stock &stock);
    bool setQuote(const std::optional<StockQuote> &quote);
    bool setSeries(const std::optional<IntradaySeries> &series);
    const Stock &stock() const { return m_stock; }

    // What the row shows.
    /// The quote's name when there is a quote (even an empty one), else the stored name.
    QString displayName() const;
    QString codeLine() const;
    QString priceText() const;
    QString changeText() const;
    QString percentText() const;
    /// The colour of the percent, the monogram and the sparkline's rises and falls.
    QColor changeColor() const;
    QColor badgeTint() const;
    /// The primary colour in the monochrome style, else the change colour.
    QColor sparklineColor(bool dark) const;
    /// The sparkline of the series; its prices are sampled when first asked for, so rows that
    /// are never painted never sample.
    const IntradaySparkline &sparkline() const;

    /// Paints the row into `rect`, in the appearance given.
    void paint(QPainter &painter, const QRectF &rect, bool dark) const;

private:
    /// The day's change, 0 without a quote.
    double change() const;

    const SettingsStore *m_settings;
    Stock m_stock;
    std::optional<StockQuote> m_quote;
    std::optional<IntradaySeries> m_series;
    mutable IntradaySparkline m_sparkline;
    mutable bool m_sparklineStale = false;
};
