/*
 * Lays out and paints one row of the main stock list. columns() carves the row from its right
 * edge, placing the sparkline, percent, change and price columns with a gap after each, puts the
 * square badge at the left edge, and gives the identity column what lies between them. paint()
 * draws the badge with its monogram, the name above the code line centred as one block, the three
 * numbers aligned right and the sparkline at a fixed size in the middle of its column. The
 * painter's state is saved and restored around all of it.
 */
#include "MainStockRow.h"

#include "stocklist/StockRowModel.h"
#include "ui/Theme.h"

#include <QPainter>

namespace MainStockRow {

Columns columns(const QRectF &rect)
{
    Columns columns;
    qreal right = rect.right();
    // Each call takes a column from the current right edge and moves that edge left by the width
    // plus the spacing: with right at 500, a 60-wide column spans 440 to 500 and the next one ends
    // at 440 - spacing.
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
    // In a row too narrow for the fixed columns the identity width is held at 0 rather than going
    // negative.
    columns.identity = QRectF(identityLeft, rect.top(), std::max<qreal>(0, right - identityLeft), rect.height());
    return columns;
}

void paint(QPainter &painter, const QRectF &rect, const StockRowModel &model, bool dark)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The vertical padding comes off the top and the bottom before the columns are laid out, so
    // the badge and text stay clear of the row's edges.
    const Columns column = columns(rect.adjusted(0, verticalPadding, 0, -verticalPadding));
    const QColor primary = Theme::label(Theme::Label::primary, dark);

    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::monogramTileFill(model.changeTint, dark));
    painter.drawRoundedRect(column.badge, 9, 9);
    painter.setPen(model.changeColor);
    painter.setFont(Theme::font(14, QFont::DemiBold));
    painter.drawText(column.badge, Qt::AlignCenter, model.monogram);

    const QFont nameFont = Theme::font(Theme::TextStyle::body, QFont::Medium);
    const QFont codeFont = Theme::font(Theme::TextStyle::caption);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF codeMetrics(codeFont);
    // The name line, a 3-pixel gap and the code line form one block, centred in the identity
    // column's height.
    const qreal blockHeight = nameMetrics.height() + 3 + codeMetrics.height();
    const qreal top = column.identity.top() + (column.identity.height() - blockHeight) / 2;
    const qreal identityWidth = column.identity.width();
    painter.setFont(nameFont);
    painter.setPen(primary);
    painter.drawText(QRectF(column.identity.left(), top, identityWidth, nameMetrics.height()),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     nameMetrics.elidedText(model.displayName, Qt::ElideRight, identityWidth));
    painter.setFont(codeFont);
    painter.setPen(Theme::label(Theme::Label::secondary, dark));
    painter.drawText(
        QRectF(column.identity.left(), top + nameMetrics.height() + 3, identityWidth, codeMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, model.codeLine());

    const QFont numberFont = Theme::font(Theme::TextStyle::body);
    painter.setFont(numberFont);
    painter.setPen(primary);
    painter.drawText(column.price, Qt::AlignRight | Qt::AlignVCenter, model.priceText);
    painter.drawText(column.change, Qt::AlignRight | Qt::AlignVCenter, model.changeText);
    painter.setFont(Theme::font(Theme::TextStyle::body, QFont::DemiBold));
    painter.setPen(model.changeColor);
    painter.drawText(column.percent, Qt::AlignRight | Qt::AlignVCenter, model.percentText);

    // The sparkline box has a fixed size and is centred in its column, whatever the column's
    // height.
    const QRectF box(column.sparkline.center().x() - sparklineSize.width() / 2.0,
                     column.sparkline.center().y() - sparklineSize.height() / 2.0, sparklineSize.width(),
                     sparklineSize.height());
    model.sparkline.paint(painter, box, model.sparklineColor, IntradaySparkline::emptyLineColor(dark));
    painter.restore();
}

} // namespace MainStockRow
