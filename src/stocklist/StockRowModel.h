#pragma once

#include "IntradaySparkline.h"

#include "core/ChangeColorStyle.h"
#include "marketdata/records/ChartSeries.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"
#include "marketdata/records/UuidKey.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

class SettingsStore;

/// What the colours of a stock's row follow.
struct StockRowStyle
{
    ChangeColorStyle colorStyle = ChangeColorStyle::chinese;
    /// The appearance the settings ask for: the change colours follow it.
    bool darkAppearance = false;
    /// The appearance the row is painted in: the monochrome sparkline follows it.
    bool dark = false;

    bool operator==(const StockRowStyle &) const = default;

    static StockRowStyle of(const SettingsStore &settings, bool dark);
};

/// What a row shows of one stock, in the popup and in the stock list alike: texts, colours and
/// the sampled sparkline, worked out from the stock, its quote and its minute line, so that the
/// painters only draw.
struct StockRowModel
{
    QUuid id;
    QString symbol;
    /// The stock's market as shown ("沪市").
    QString marketTitle;
    /// The quote's name when there is a quote (even an empty one), else the stored name.
    QString displayName;
    /// The monogram tile's character.
    QString monogram;
    /// Two decimals, or "--.--" without a quote.
    QString priceText;
    /// "+0.12", "-0.50", "0.00", or "--" without a quote.
    QString changeText;
    /// "+1.23%", "-0.50%", "0.00%", or "--%" without a quote.
    QString percentText;
    /// The quote's change, 0 without a quote: the percent, the tile and the line take its colours.
    double change = 0;
    QColor changeColor;
    QColor changeTint;
    /// The primary label colour in the monochrome style, else the change colour.
    QColor sparklineColor;
    IntradaySparkline sparkline;

    /// "600519 · 沪市"; compact rows show the bare code.
    QString codeLine(bool compact = false) const;

    static StockRowModel of(const Stock &stock, const std::optional<StockQuote> &quote, const StockRowStyle &style,
                            IntradaySparkline sparkline = {});
};

/// The row models of a list's stocks, kept by id across the stores' changes. It tells which rows
/// show something new; a row's model is worked out when it is first asked for (rows that are
/// never painted cost nothing), and its sparkline is sampled again only when its minute line
/// changed.
class StockRowModels
{
public:
    /// Takes the stocks (a repeated id counts once) with the quotes and minute lines by id;
    /// returns the ids of the rows that show something else now. New rows are not among them.
    QList<QUuid> update(const QList<Stock> &stocks, const UuidHash<StockQuote> &quotes,
                        const UuidHash<IntradaySeries> &series);
    /// Returns whether the style changed (then every row does).
    bool setStyle(const StockRowStyle &style);

    bool contains(const QUuid &id) const { return m_rows.contains(id); }
    /// The row of the stock, or none for a stock the list does not hold.
    const StockRowModel *find(const QUuid &id) const;

private:
    struct Row
    {
        Stock stock;
        std::optional<StockQuote> quote;
        std::optional<IntradaySeries> series;
        /// Worked out when first asked for; none after a change.
        mutable std::optional<StockRowModel> model;
        mutable IntradaySparkline sparkline;
        mutable bool sparklineStale = true;
        /// The update that last took the row.
        quint64 generation = 0;
    };

    StockRowStyle m_style;
    UuidHash<Row> m_rows;
    quint64 m_generation = 0;
};
