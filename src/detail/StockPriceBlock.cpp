/*
 * Paints the price card by hand: a rounded monogram tile on the left, the name over the subtitle
 * beside it, and the price over the change and percent at the right edge. The size hints use the
 * same font metrics and constants as the painting. The measured width of the right column decides
 * how much room the left texts get before they are elided. setContent stores the content and
 * repaints only when it changes, and accessibility reads the painted strings through the callback
 * set in the constructor.
 */
#include "StockPriceBlock.h"

#include "ui/AccessibleElements.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Layout constants in pixels, shared by the size hints and the painting.
constexpr double padding = 22;
constexpr double tileSize = 58;
constexpr double tileRadius = 14;
constexpr double tileSpacing = 18;
constexpr double minimumGap = 24;
constexpr double lineSpacing = 5;
constexpr double changeSpacing = 10;

QFont nameFont()
{
    return Theme::font(22, QFont::DemiBold);
}
QFont subtitleFont()
{
    return Theme::font(Theme::TextStyle::callout);
}
QFont priceFont()
{
    return Theme::font(31, QFont::DemiBold);
}
QFont changeFont()
{
    return Theme::font(14, QFont::DemiBold);
}
QFont monogramFont()
{
    return Theme::font(24, QFont::DemiBold);
}

// The tallest of the tile and the two columns; each column is one line's height, plus lineSpacing,
// plus the second line's height.
double contentHeight()
{
    const double left = QFontMetricsF(nameFont()).height() + lineSpacing + QFontMetricsF(subtitleFont()).height();
    const double right = QFontMetricsF(priceFont()).height() + lineSpacing + QFontMetricsF(changeFont()).height();
    return std::max({tileSize, left, right});
}

} // namespace

StockPriceBlock::StockPriceBlock(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The monogram repeats the name and is not read.
    accessibleelements::exposePaintedTexts(this, [this] {
        return QStringList{m_content.name, m_content.subtitle, m_content.price, m_content.change,
                           m_content.changePercent};
    });
}

void StockPriceBlock::setContent(const PriceBlockContent &content)
{
    if (content == m_content)
        return;
    m_content = content;
    update();
}

QSize StockPriceBlock::sizeHint() const
{
    // The width of 600 is only a preference; the height is fixed by the size policy to the content
    // plus padding above and below, rounded up.
    return {600, int(std::ceil(contentHeight() + 2 * padding))};
}

QSize StockPriceBlock::minimumSizeHint() const
{
    // The minimum width keeps the padding, tile, spacing, gap and full right column, plus 60
    // pixels for the left texts; with a 100-pixel right column that is 44 + 58 + 18 + 24 + 100 +
    // 60 = 304.
    return {int(2 * padding + tileSize + tileSpacing + minimumGap + rightColumnWidth() + 60), sizeHint().height()};
}

double StockPriceBlock::rightColumnWidth() const
{
    const QFontMetricsF change(changeFont());
    // The wider of the price and the change line, where the change line is the change,
    // changeSpacing and the percent side by side.
    return std::max(QFontMetricsF(priceFont()).horizontalAdvance(m_content.price),
                    change.horizontalAdvance(m_content.change) + changeSpacing
                        + change.horizontalAdvance(m_content.changePercent));
}

void StockPriceBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(this);
    const QColor primary = Theme::label(Theme::Label::primary, dark);
    const QColor secondary = Theme::label(Theme::Label::secondary, dark);
    // The tile and both columns are centred on this vertical middle.
    const double middle = height() / 2.0;

    const QRectF tile(padding, middle - tileSize / 2, tileSize, tileSize);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::monogramTileFill(m_content.tint, dark));
    painter.drawRoundedRect(tile, tileRadius, tileRadius);
    painter.setFont(monogramFont());
    painter.setPen(m_content.changeColor);
    painter.drawText(tile, Qt::AlignCenter, m_content.monogram);

    // Right column, trailing-aligned: price over change and percent.
    const QFontMetricsF priceMetrics(priceFont());
    const QFontMetricsF changeMetrics(changeFont());
    const double right = width() - padding;
    const double rightHeight = priceMetrics.height() + lineSpacing + changeMetrics.height();
    double top = middle - rightHeight / 2;
    painter.setFont(priceFont());
    painter.setPen(primary);
    // Each text is placed by subtracting its advance from the right edge, with its baseline at top
    // plus ascent, so the lines right-align and stack.
    painter.drawText(QPointF(right - priceMetrics.horizontalAdvance(m_content.price), top + priceMetrics.ascent()),
                     m_content.price);
    top += priceMetrics.height() + lineSpacing;
    painter.setFont(changeFont());
    painter.setPen(m_content.changeColor);
    const double percentWidth = changeMetrics.horizontalAdvance(m_content.changePercent);
    // The percent is drawn first, flush with the right edge, and the change sits changeSpacing to
    // its left.
    painter.drawText(QPointF(right - percentWidth, top + changeMetrics.ascent()), m_content.changePercent);
    painter.drawText(QPointF(right - percentWidth - changeSpacing - changeMetrics.horizontalAdvance(m_content.change),
                             top + changeMetrics.ascent()),
                     m_content.change);

    // Left column: the name on one line, shortened when the price needs the room.
    const double left = tile.right() + tileSpacing;
    // The name and subtitle get what remains after the right column and gap, clamped at 0, so a
    // narrow widget elides them completely instead of passing a negative width.
    const double available = std::max(0.0, right - rightColumnWidth() - minimumGap - left);
    const QFontMetricsF nameMetrics(nameFont());
    const QFontMetricsF subtitleMetrics(subtitleFont());
    const double leftHeight = nameMetrics.height() + lineSpacing + subtitleMetrics.height();
    top = middle - leftHeight / 2;
    painter.setFont(nameFont());
    painter.setPen(primary);
    painter.drawText(QPointF(left, top + nameMetrics.ascent()),
                     nameMetrics.elidedText(m_content.name, Qt::ElideRight, available));
    top += nameMetrics.height() + lineSpacing;
    painter.setFont(subtitleFont());
    painter.setPen(secondary);
    painter.drawText(QPointF(left, top + subtitleMetrics.ascent()),
                     subtitleMetrics.elidedText(m_content.subtitle, Qt::ElideRight, available));
}
