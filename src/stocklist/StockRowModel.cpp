/*
 * Builds the display model of one stock row and keeps a cache of such models by id. update takes
 * the current stocks, quotes and minute lines, drops a row's model when what it shows changed, and
 * removes rows no longer listed. find builds a missing model on demand and resamples the sparkline
 * only when its series changed. setStyle drops every model, so the next find rebuilds each in the
 * new colours. A generation counter marks the rows each update took.
 */
#include "StockRowModel.h"

#include "core/Formatting.h"
#include "core/QuoteTexts.h"
#include "core/SettingsStore.h"
#include "ui/Theme.h"

#include <algorithm>

StockRowStyle StockRowStyle::of(const SettingsStore &settings, bool dark)
{
    return {settings.colorStyle(), settings.isDarkAppearance(), dark};
}

QString StockRowModel::codeLine(bool compact) const
{
    if (compact)
        return symbol;
    return symbol + QStringLiteral(" · ") + marketTitle;
}

StockRowModel StockRowModel::of(const Stock &stock, const std::optional<StockQuote> &quote, const StockRowStyle &style,
                                IntradaySparkline sparkline)
{
    StockRowModel model;
    model.id = stock.id;
    model.symbol = stock.symbol;
    model.marketTitle = stockmarket::title(stock.market);
    model.displayName = quote ? quote->name : stock.name;
    model.monogram = monogramCharacter(stock.symbol, model.displayName);
    // Each text helper gets an empty optional when there is no quote, which yields its placeholder
    // text.
    model.priceText = quotetexts::priceText(quote ? std::optional(quote->price) : std::nullopt);
    model.changeText = quotetexts::changeText(quote ? std::optional(quote->change) : std::nullopt);
    model.percentText = quotetexts::percentText(quote ? std::optional(quote->changePercent) : std::nullopt);
    model.change = quote ? quote->change : 0;
    model.changeColor = Theme::changeColor(style.colorStyle, model.change, style.darkAppearance);
    model.changeTint = Theme::changeTint(style.colorStyle, model.change);
    // The change colour follows the settings' appearance while the monochrome line follows the
    // painted one, so the two can differ.
    model.sparklineColor = style.colorStyle == ChangeColorStyle::monochrome
        ? Theme::label(Theme::Label::primary, style.dark)
        : model.changeColor;
    model.sparkline = std::move(sparkline);
    return model;
}

namespace {

/// Whether a row shows the same of the two stocks.
bool showsTheSame(const Stock &a, const Stock &b)
{
    return a.symbol == b.symbol && a.name == b.name && a.market == b.market;
}

/// Whether a row shows the same of the two quotes: only the fields it shows count. (Comparing
/// whole quotes compares their times, which for local times asks the system's time zone.)
bool showsTheSame(const std::optional<StockQuote> &a, const std::optional<StockQuote> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->name == b->name && a->price == b->price && a->change == b->change && a->changePercent == b->changePercent;
}

/// Whether the two minute lines draw the same: the store hands on the very same points until it
/// replaces a series, and only the prices are drawn.
bool drawsTheSame(const std::optional<IntradaySeries> &a, const std::optional<IntradaySeries> &b)
{
    if (!a || !b)
        return !a && !b;
    // Shared data means the very same points, so the element comparison is skipped.
    if (a->points.isSharedWith(b->points))
        return true;
    // The four-iterator form also tells series of different lengths apart.
    return std::equal(a->points.cbegin(), a->points.cend(), b->points.cbegin(), b->points.cend(),
                      [](const IntradayPoint &x, const IntradayPoint &y) { return x.price == y.price; });
}

} // namespace

QList<QUuid> StockRowModels::update(const QList<Stock> &stocks, const UuidHash<StockQuote> &quotes,
                                    const UuidHash<IntradaySeries> &series)
{
    // The rows are taken in place: a refresh replaces a few values of each, not the rows.
    ++m_generation;
    QList<QUuid> changed;
    qsizetype taken = 0;
    for (const Stock &stock : stocks) {
        const auto quoteFound = quotes.constFind(stock.id);
        const auto lineFound = series.constFind(stock.id);
        std::optional<StockQuote> quote = quoteFound != quotes.cend() ? std::optional(*quoteFound) : std::nullopt;
        std::optional<IntradaySeries> line = lineFound != series.cend() ? std::optional(*lineFound) : std::nullopt;
        auto row = m_rows.find(stock.id);
        if (row == m_rows.end()) {
            // A new row has no model and a stale sparkline, so its first find builds both; it is
            // not reported as changed.
            row = m_rows.insert(stock.id, Row());
            row->stock = stock;
            row->quote = std::move(quote);
            row->series = std::move(line);
        } else if (row->generation == m_generation) {
            continue; // a repeated id shows once
        } else {
            const bool sameLine = drawsTheSame(row->series, line);
            if (!sameLine || !showsTheSame(row->stock, stock) || !showsTheSame(row->quote, quote)) {
                changed.append(stock.id);
                // Only the model is dropped; find rebuilds it from the stored stock and quote.
                row->model.reset();
            }
            if (!sameLine) {
                // The old samples are released now and resampled only if find is asked for this
                // row.
                row->sparkline = {};
                row->sparklineStale = true;
            }
            row->stock = stock;
            row->quote = std::move(quote);
            row->series = std::move(line);
        }
        row->generation = m_generation;
        ++taken;
    }
    // Each kept row was stamped and counted once, as repeated ids are skipped, so equal counts
    // mean there is nothing to remove.
    if (taken != m_rows.size())
        m_rows.removeIf([this](const auto &row) { return row.value().generation != m_generation; });
    return changed;
}

bool StockRowModels::setStyle(const StockRowStyle &style)
{
    // An unchanged style keeps every built model.
    if (m_style == style)
        return false;
    m_style = style;
    for (Row &row : m_rows)
        row.model.reset();
    return true;
}

const StockRowModel *StockRowModels::find(const QUuid &id) const
{
    const auto row = m_rows.constFind(id);
    if (row == m_rows.cend())
        return nullptr;
    if (!row->model) {
        // The mutable fields let this const lookup fill the cache.
        if (row->sparklineStale) {
            row->sparkline.setSeries(row->series);
            row->sparklineStale = false;
        }
        row->model = StockRowModel::of(row->stock, row->quote, m_style, row->sparkline);
    }
    // Points into the cache, so it is not to be kept across a later update or setStyle.
    return &*row->model;
}
