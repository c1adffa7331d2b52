/*
 * Paints the quote overview's tiles, each a rounded rectangle with a caption over a value, in a
 * grid whose column count comes from the width. The tile height comes from the two fonts, so
 * heightForWidth can tell layouts how tall the grid must be for a given width. Painted texts are
 * exposed for accessibility through a callback that reads the current tiles.
 */
#include "QuoteOverviewGrid.h"

#include "ui/AccessibleElements.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr int minimumColumnWidth = 132;
constexpr int spacing = 12;
constexpr double tilePadding = 14;
constexpr double tileRadius = 12;
constexpr double titleSpacing = 5;

QFont titleFont()
{
    return Theme::font(Theme::TextStyle::caption);
}
QFont valueFont()
{
    return Theme::font(17, QFont::Medium);
}

// The tile height is the padding above and below plus one caption line, the gap between them and
// one value line, rounded up to whole pixels.
int tileHeight()
{
    return int(std::ceil(2 * tilePadding + QFontMetricsF(titleFont()).height() + titleSpacing
                         + QFontMetricsF(valueFont()).height()));
}

} // namespace

QuoteOverviewGrid::QuoteOverviewGrid(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The callback reads m_tiles each time it runs, so setTiles needs no extra notification.
    accessibleelements::exposePaintedTexts(this, [this] {
        QStringList texts;
        for (const OverviewTile &tile : std::as_const(m_tiles))
            texts << tile.title << tile.value;
        return texts;
    });
}

void QuoteOverviewGrid::setTiles(const QList<OverviewTile> &tiles)
{
    if (tiles == m_tiles)
        return;
    // The height depends only on the number of tiles, so geometry is updated only when that number
    // changes; new texts just repaint.
    const bool rowsChange = tiles.size() != m_tiles.size();
    m_tiles = tiles;
    if (rowsChange)
        updateGeometry();
    update();
}

int QuoteOverviewGrid::columnCount(int width)
{
    // Adding one spacing to the width accounts for having no gap after the last column. For
    // example, width 600 gives 612 / 144 = 4 columns, and width 100 gives 0, which is raised to 1.
    return std::max(1, (width + spacing) / (minimumColumnWidth + spacing));
}

int QuoteOverviewGrid::heightForWidth(int width) const
{
    const int columns = columnCount(width);
    // This is ceiling division; for example, 5 tiles in 4 columns need 2 rows.
    const int rows = int((m_tiles.size() + columns - 1) / columns);
    // Spacing is counted only between rows, and no tiles means zero height.
    return rows == 0 ? 0 : rows * tileHeight() + (rows - 1) * spacing;
}

QSize QuoteOverviewGrid::sizeHint() const
{
    // 600 is a nominal width; the real height comes from heightForWidth once the layout assigns
    // the actual width.
    return {600, heightForWidth(600)};
}

void QuoteOverviewGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(this);
    const QColor primary = Theme::label(Theme::Label::primary, dark);
    const QColor secondary = Theme::label(Theme::Label::secondary, dark);
    const QFont title = titleFont();
    const QFont value = valueFont();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF valueMetrics(value);
    const int columns = columnCount(width());
    // Columns stretch to fill the width exactly; for example, 600 pixels in 4 columns gives (600 −
    // 36) / 4 = 141 per tile.
    const double tileWidth = (width() - double(spacing) * (columns - 1)) / columns;
    const int height = tileHeight();
    for (int i = 0; i < m_tiles.size(); ++i) {
        const QRectF tile((i % columns) * (tileWidth + spacing), (i / columns) * (height + spacing), tileWidth, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(primary, 0.045));
        painter.drawRoundedRect(tile, tileRadius, tileRadius);
        const double textWidth = tileWidth - 2 * tilePadding;
        double top = tile.top() + tilePadding;
        painter.setFont(title);
        painter.setPen(secondary);
        // Text is placed by its baseline, so the ascent is added to the top; both lines are elided
        // to fit inside the padding.
        painter.drawText(QPointF(tile.left() + tilePadding, top + titleMetrics.ascent()),
                         titleMetrics.elidedText(m_tiles.at(i).title, Qt::ElideRight, textWidth));
        top += titleMetrics.height() + titleSpacing;
        painter.setFont(value);
        painter.setPen(primary);
        painter.drawText(QPointF(tile.left() + tilePadding, top + valueMetrics.ascent()),
                         valueMetrics.elidedText(m_tiles.at(i).value, Qt::ElideRight, textWidth));
    }
}
