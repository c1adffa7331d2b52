/*
 * Works out what a popup row shows of one stock. makeWithoutSparkline() fills the texts and
 * colours from the stock, its optional quote and the colour settings. make() then samples the
 * series fresh. update() does the same but copies the previous sparkline when it is for the same
 * stock and sameSeries() finds its series unchanged, which saves resampling. looksLike() compares
 * every shown field so a caller can tell whether a row would paint differently.
 */
#include "StockRowContent.h"

#include "core/ChangeColorStyle.h"
#include "core/Formatting.h"
#include "core/QuoteTexts.h"
#include "core/SettingsStore.h"
#include "ui/Theme.h"

namespace {

StockRowContent makeWithoutSparkline(const Stock &stock, const std::optional<StockQuote> &quote,
                                     const SettingsStore &settings, bool dark)
{
    const ChangeColorStyle style = settings.colorStyle();
    StockRowContent content;
    content.id = stock.id;
    content.symbol = stock.symbol;
    content.marketTitle = stockmarket::title(stock.market);
    // A quote's name is used even when it is empty; the stored name is only the fallback when
    // there is no quote at all.
    content.displayName = quote ? quote->name : stock.name;
    content.monogram = monogramCharacter(stock.symbol, content.displayName);
    // Without a quote, both texts get an empty optional, which gives the placeholder texts, and
    // the change is 0.
    content.priceText = quotetexts::priceText(quote ? std::optional(quote->price) : std::nullopt);
    content.percentText = quotetexts::percentText(quote ? std::optional(quote->changePercent) : std::nullopt);
    content.change = quote ? quote->change : 0;
    content.changeColor = Theme::changeColor(style, content.change, settings.isDarkAppearance());
    content.changeTint = Theme::changeTint(style, content.change);
    // In the monochrome style the sparkline uses the primary label colour of the given appearance
    // instead of the change colour.
    content.sparklineColor =
        style == ChangeColorStyle::monochrome ? Theme::label(Theme::Label::primary, dark) : content.changeColor;
    return content;
}

bool sameSeries(const std::optional<IntradaySeries> &a, const std::optional<IntradaySeries> &b)
{
    // A series on one side only counts as different; no series on both sides counts as the same.
    if (a.has_value() != b.has_value())
        return false;
    if (!a)
        return true;
    // A refresh that brought nothing new hands over the very same list.
    if (a->points.isSharedWith(b->points))
        return a->symbol == b->symbol;
    return *a == *b;
}

} // namespace

StockRowContent StockRowContent::make(const Stock &stock, const std::optional<StockQuote> &quote,
                                      const std::optional<IntradaySeries> &series, const SettingsStore &settings,
                                      bool dark)
{
    StockRowContent content = makeWithoutSparkline(stock, quote, settings, dark);
    content.sparkline.setSeries(series);
    return content;
}

StockRowContent StockRowContent::update(const StockRowContent &previous,
                                        const std::optional<IntradaySeries> &previousSeries, const Stock &stock,
                                        const std::optional<StockQuote> &quote,
                                        const std::optional<IntradaySeries> &series, const SettingsStore &settings,
                                        bool dark)
{
    StockRowContent content = makeWithoutSparkline(stock, quote, settings, dark);
    // The id check keeps a sparkline from being handed on to another stock's row even when the two
    // series compare equal.
    if (previous.id == stock.id && sameSeries(previousSeries, series))
        content.sparkline = previous.sparkline;
    else
        content.sparkline.setSeries(series);
    return content;
}

bool StockRowContent::looksLike(const StockRowContent &other) const
{
    // A sparkline handed on from the previous content shares its samples, which compare at once.
    return id == other.id && symbol == other.symbol && marketTitle == other.marketTitle
        && displayName == other.displayName && monogram == other.monogram && priceText == other.priceText
        && percentText == other.percentText && change == other.change && changeColor == other.changeColor
        && changeTint == other.changeTint && sparklineColor == other.sparklineColor
        && sparkline.plotPrices() == other.sparkline.plotPrices();
}
