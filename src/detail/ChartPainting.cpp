#include "ChartPainting.h"

#include "platform/SymbolIcon.h"
#include "ui/Theme.h"

#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>

#include <cmath>

namespace chartpainting {

namespace {
constexpr double crosshairWidth = 0.8;
constexpr double symbolSize = 26;
constexpr double emptyStateSpacing = 8;
} // namespace

QList<qreal> dashes(double on, double off, double penWidth)
{
    return {on / penWidth, off / penWidth};
}

void paintGrid(QPainter &painter, QSizeF size, const ChartColors &colors)
{
    QPen pen(colors.grid(), 0.5, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    painter.setPen(pen);
    const double w = size.width();
    const double h = size.height();
    const QLineF lines[] = {{0, 0, w, 0}, {0, h / 3, w, h / 3}, {0, 2 * h / 3, w, 2 * h / 3}, {0, h, w, h}};
    painter.drawLines(lines, 4);
}

void paintEmptyState(QPainter &painter, QSizeF size, const QString &symbol, const QString &text,
                     const ChartColors &colors)
{
    const QFont font = Theme::font(Theme::TextStyle::callout);
    const QFontMetricsF metrics(font);
    const double height = symbolSize + emptyStateSpacing + metrics.height();
    const double top = (size.height() - height) / 2;
    const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = SymbolIcon::pixmap(symbol, QSize(int(symbolSize), int(symbolSize)), colors.secondary(), ratio);
    painter.drawPixmap(QPointF((size.width() - symbolSize) / 2, top), icon);
    painter.setFont(font);
    painter.setPen(colors.secondary());
    const double textTop = top + symbolSize + emptyStateSpacing;
    painter.drawText(QPointF((size.width() - metrics.horizontalAdvance(text)) / 2, textTop + metrics.ascent()), text);
}

void paintCrosshair(QPainter &painter, QPointF point, QSizeF size, const ChartColors &colors)
{
    QPen pen(colors.crosshair(), crosshairWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setDashPattern(dashes(3, 3, crosshairWidth));
    painter.setPen(pen);
    const QLineF lines[] = {{point.x(), 0, point.x(), size.height()}, {0, point.y(), size.width(), point.y()}};
    painter.drawLines(lines, 2);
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
