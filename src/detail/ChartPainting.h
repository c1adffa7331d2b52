#pragma once

#include "ChartColors.h"

#include <QLineF>
#include <QPointF>
#include <QRegion>
#include <QSizeF>
#include <QString>

class QPainter;

// Painting both detail charts share.
namespace chartpainting {

/// Four thin horizontal lines at the top, a third, two thirds and the bottom.
void paintGrid(QPainter &painter, QSizeF size, const ChartColors &colors);

/// A symbol over a short text in the middle of the chart, in the secondary colour.
void paintEmptyState(QPainter &painter, QSizeF size, const QString &symbol, const QString &text,
                     const ChartColors &colors);

/// The dashed lines through a point, across the whole chart.
void paintCrosshair(QPainter &painter, QPointF point, QSizeF size, const ChartColors &colors);
/// A filled circle of the given diameter.
void paintDot(QPainter &painter, QPointF center, double diameter, const QColor &color);

/// The pixels the crosshair and the dot through `point` touch.
QRegion crosshairRegion(QPointF point, QSizeF size, double dotDiameter);

/// A dashed horizontal or vertical line: dashes `on` long, `off` apart, starting with a dash.
void paintDashedLine(QPainter &painter, QLineF line, double width, double on, double off, const QColor &color);

} // namespace chartpainting
