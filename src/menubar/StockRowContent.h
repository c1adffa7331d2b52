#pragma once

#include "stocklist/IntradaySparkline.h"

#include "core/MenuRowFields.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QColor>
#include <QString>
#include <QUuid>

#include <optional>

class SettingsStore;

/// Everything a popup row shows of one stock, worked out once per change of the stores so
/// that painting only draws: the texts, the change and its colours, the sampled sparkline.
struct StockRowContent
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
    /// "+1.23%", "-0.50%", "0.00%", or "--%" without a quote.
    QString percentText;
    /// The quote's change, 0 without a quote.
    double change = 0;
    QColor changeColor;
    QColor changeTint;
    /// The primary label colour in the monochrome style, else the change colour.
    QColor sparklineColor;
    IntradaySparkline sparkline;

    /// Whether a row of this content is painted the same as one of `other`.
    bool looksLike(const StockRowContent &other) const;

    /// The content of one stock, with the colours of the settings in the given appearance.
    static StockRowContent make(const Stock &stock, const std::optional<StockQuote> &quote,
                                const std::optional<IntradaySeries> &series, const SettingsStore &settings, bool dark);
    /// As make(), keeping `previous`'s samples when the series is the one it was built from.
    static StockRowContent update(const StockRowContent &previous, const std::optional<IntradaySeries> &previousSeries,
                                  const Stock &stock, const std::optional<StockQuote> &quote,
                                  const std::optional<IntradaySeries> &series, const SettingsStore &settings,
                                  bool dark);
};
