#include "MainStockRow.h"

#include "core/Formatting.h"
#include "core/QuoteTexts.h"
#include "core/SettingsStore.h"
#include "ui/Theme.h"

#include <QPainter>

MainStockRow::Columns MainStockRow::columns(const QRectF &rect)
{
    Columns columns;
    qreal right = rect.right();
    const auto takeRight = [&](qreal width) {
        const QRectF column(right - width, rect.top(), width, rect.height());
        right -= width + spacing;
        return column;
    };
    columns.sparkline = takeRight(sparklineColumnWidth);
    columns.percent = takeRight(numberColumnWidth);
    columns.change = takeRight(numberColumnWidth);
    columns.price = takeRight(numberColumnWidth);
    columns.badge = QRectF(rect.left(), rect.center().y() - badgeSide / 2.0, badgeSide, badgeSide);
    const qreal identityLeft = rect.left() + badgeSide + spacing;
    columns.identity = QRectF(identityLeft, rect.top(), std::max<qreal>(0, right - identityLeft), rect.height());
    return columns;
}

MainStockRow::MainStockRow(const SettingsStore &settings, const Stock &stock)
    : m_settings(&settings)
    , m_stock(stock)
{
}

bool MainStockRow::setStock(const Stock &stock)
{
    if (m_stock == stock)
        return false;
    m_stock = stock;
    return true;
}

namespace {

/// Whether the row would show the same: only the fields it shows count. (Comparing whole quotes
/// compares their times, which for local times asks the system's time zone every time.)
bool showsTheSame(const std::optional<StockQuote> &a, const std::optional<StockQuote> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->name == b->name && a->price == b->price && a->change == b->change && a->changePercent == b->changePercent;
}

/// Whether the series is the one already shown: the store hands out the same shared points until
/// it replaces a series, so the points are compared by identity rather than minute by minute.
bool isSameSeries(const std::optional<IntradaySeries> &a, const std::optional<IntradaySeries> &b)
{
    if (!a || !b)
        return !a && !b;
    return a->points.constData() == b->points.constData() && a->points.size() == b->points.size();
}

} // namespace

bool MainStockRow::setQuote(const std::optional<StockQuote> &quote)
{
    const bool changed = !showsTheSame(m_quote, quote);
    m_quote = quote;
    return changed;
}

bool MainStockRow::setSeries(const std::optional<IntradaySeries> &series)
{
    if (isSameSeries(m_series, series))
        return false;
    m_series = series;
    m_sparklineStale = true;
    return true;
}

const IntradaySparkline &MainStockRow::sparkline() const
{
    if (m_sparklineStale) {
        m_sparkline.setSeries(m_series);
        m_sparklineStale = false;
    }
    return m_sparkline;
}

double MainStockRow::change() const
{
    return m_quote ? m_quote->change : 0;
}

QString MainStockRow::displayName() const
{
    return m_quote ? m_quote->name : m_stock.name;
}

QString MainStockRow::codeLine() const
{
    return m_stock.symbol + QStringLiteral(" · ") + stockmarket::title(m_stock.market);
}

QString MainStockRow::priceText() const
{
    return quotetexts::priceText(m_quote ? std::optional(m_quote->price) : std::nullopt);
}

QString MainStockRow::changeText() const
{
    return quotetexts::changeText(m_quote ? std::optional(m_quote->change) : std::nullopt);
}

QString MainStockRow::percentText() const
{
    return quotetexts::percentText(m_quote ? std::optional(m_quote->changePercent) : std::nullopt);
}

QColor MainStockRow::changeColor() const
{
    return Theme::changeColor(m_settings->colorStyle(), change(), m_settings->isDarkAppearance());
}

QColor MainStockRow::badgeTint() const
{
    return Theme::changeTint(m_settings->colorStyle(), change());
}

QColor MainStockRow::sparklineColor(bool dark) const
{
    if (m_settings->colorStyle() == ChangeColorStyle::monochrome)
        return Theme::label(Theme::Label::primary, dark);
    return changeColor();
}

void MainStockRow::paint(QPainter &painter, const QRectF &rect, bool dark) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const Columns column = columns(rect.adjusted(0, verticalPadding, 0, -verticalPadding));
    const QColor primary = Theme::label(Theme::Label::primary, dark);
    const QColor accentOfChange = changeColor();

    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::monogramTileFill(badgeTint(), dark));
    painter.drawRoundedRect(column.badge, 9, 9);
    painter.setPen(accentOfChange);
    painter.setFont(Theme::font(14, QFont::DemiBold));
    painter.drawText(column.badge, Qt::AlignCenter, monogramCharacter(m_stock.symbol, displayName()));

    const QFont nameFont = Theme::font(Theme::TextStyle::body, QFont::Medium);
    const QFont codeFont = Theme::font(Theme::TextStyle::caption);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF codeMetrics(codeFont);
    const qreal blockHeight = nameMetrics.height() + 3 + codeMetrics.height();
    const qreal top = column.identity.top() + (column.identity.height() - blockHeight) / 2;
    const qreal identityWidth = column.identity.width();
    painter.setFont(nameFont);
    painter.setPen(primary);
    painter.drawText(QRectF(column.identity.left(), top, identityWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(displayName(), Qt::ElideRight, identityWidth));
    painter.setFont(codeFont);
    painter.setPen(Theme::label(Theme::Label::secondary, dark));
    painter.drawText(
        QRectF(column.identity.left(), top + nameMetrics.height() + 3, identityWidth, codeMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, codeLine());

    const QFont numberFont = Theme::font(Theme::TextStyle::body);
    painter.setFont(numberFont);
    painter.setPen(primary);
    painter.drawText(column.price, Qt::AlignRight | Qt::AlignVCenter, priceText());
    painter.drawText(column.change, Qt::AlignRight | Qt::AlignVCenter, changeText());
    painter.setFont(Theme::font(Theme::TextStyle::body, QFont::DemiBold));
    painter.setPen(accentOfChange);
    painter.drawText(column.percent, Qt::AlignRight | Qt::AlignVCenter, percentText());

    const QRectF box(column.sparkline.center().x() - sparklineSize.width() / 2.0,
                     column.sparkline.center().y() - sparklineSize.height() / 2.0, sparklineSize.width(),
                     sparklineSize.height());
    sparkline().paint(painter, box, sparklineColor(dark), IntradaySparkline::emptyLineColor(dark));
    painter.restore();
}
