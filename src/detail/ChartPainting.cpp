/*
 * Draws the parts both detail charts share: the grid, the empty state, the dashed crosshair, the
 * dot, and the region a crosshair repaint must cover. Lines are filled rectangles rather than
 * stroked paths, and every colour comes from ChartColors, so the caller settles theme and opacity.
 * crosshairRegion uses the same crosshairWidth as paintCrosshair, so its bands cover the dashes
 * drawn at the same point.
 */
#include "ChartPainting.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>

namespace chartpainting {

namespace {
constexpr double crosshairWidth = 0.8;
constexpr double gridLineWidth = 0.5;
constexpr double symbolSize = 26;
constexpr double emptyStateSpacing = 8;
} // namespace

void paintGrid(QPainter &painter, QSizeF size, const ChartColors &colors)
{
    // Thin translucent strokes that reach past the device's edge take Qt's slowest path (a
    // millisecond for four lines); the same hairlines as rectangles kept inside take microseconds.
    const QRectF bounds(QPointF(0, 0), size);
    // Each line is centred on its y, so the top and bottom lines lose half their width to the
    // intersection with the bounds.
    const double half = gridLineWidth / 2;
    const QColor color = colors.grid();
    for (double y : {0.0, size.height() / 3, 2 * size.height() / 3, size.height()})
        painter.fillRect(QRectF(0, y - half, size.width(), gridLineWidth).intersected(bounds), color);
}

void paintEmptyState(QPainter &painter, QSizeF size, const QString &symbol, const QString &text,
                     const ChartColors &colors)
{
    const QFont font = Theme::font(Theme::TextStyle::callout);
    const QFontMetricsF metrics(font);
    const double height = symbolSize + emptyStateSpacing + metrics.height();
    // Symbol, gap and one text line are centred as a block: with text 16 high, the block is 50
    // tall and starts 25 above the middle.
    const double top = (size.height() - height) / 2;
    // The icon is rendered at the device's pixel ratio so it stays sharp on dense screens; with no
    // device, the ratio is 1.
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = SymbolIcon::pixmap(symbol, QSize(int(symbolSize), int(symbolSize)), colors.secondary(), ratio);
    painter.drawPixmap(QPointF((size.width() - symbolSize) / 2, top), icon);
    painter.setFont(font);
    painter.setPen(colors.secondary());
    const double textTop = top + symbolSize + emptyStateSpacing;
    // drawText at a point takes the baseline, hence the ascent added to the text's top.
    painter.drawText(QPointF((size.width() - metrics.horizontalAdvance(text)) / 2, textTop + metrics.ascent()), text);
}

void paintDashedLine(QPainter &painter, QLineF line, double width, double on, double off, const QColor &color)
{
    // Each dash a small rectangle, all handed over in one call: a fraction of what Qt's dash
    // stroker or a patterned brush costs, clipped or not.
    const bool vertical = line.dx() == 0;
    const double from = vertical ? std::min(line.y1(), line.y2()) : std::min(line.x1(), line.x2());
    const double to = vertical ? std::max(line.y1(), line.y2()) : std::max(line.x1(), line.x2());
    QVarLengthArray<QRectF, 512> dashes;
    // The last dash is cut at the end: with on 3 and off 3, a line from 0 to 8 gives dashes at 0
    // and 6, the second only 2 long.
    for (double start = from; start < to; start += on + off) {
        const double length = std::min(on, to - start);
        dashes.append(vertical ? QRectF(line.x1() - width / 2, start, width, length)
                               : QRectF(start, line.y1() - width / 2, length, width));
    }
    // save and restore hand the caller back its pen and brush.
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRects(dashes.constData(), int(dashes.size()));
    painter.restore();
}

void paintCrosshair(QPainter &painter, QPointF point, QSizeF size, const ChartColors &colors)
{
    paintDashedLine(painter, QLineF(point.x(), 0, point.x(), size.height()), crosshairWidth, 3, 3, colors.crosshair());
    paintDashedLine(painter, QLineF(0, point.y(), size.width(), point.y()), crosshairWidth, 3, 3, colors.crosshair());
}

void paintDot(QPainter &painter, QPointF center, double diameter, const QColor &color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(center, diameter / 2, diameter / 2);
}

QRegion crosshairRegion(QPointF point, QSizeF size, double dotDiameter)
{
    // A pixel of slack each way for antialiasing.
    const double reach = std::max(crosshairWidth, dotDiameter) / 2 + 1;
    QRegion region;
    region += QRectF(point.x() - reach, 0, 2 * reach, size.height()).toAlignedRect();
    region += QRectF(0, point.y() - reach, size.width(), 2 * reach).toAlignedRect();
    return region;
}

} // namespace chartpainting
