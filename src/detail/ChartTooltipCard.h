#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

/// One line of a hover card: a title and a value flush left, another title and value flush
/// right, the titles in the secondary colour. Empty parts take no room.
struct TooltipLine
{
    QString leftTitle;
    QString leftValue;
    QString rightTitle;
    QString rightValue;
    QColor valueColor;
};

/// The small card a chart shows beside the pointer: a heading over a few lines, on a
/// translucent rounded card with a hairline border and a soft shadow. Its width is fixed by
/// the chart; its height follows the lines.
class ChartTooltipCard final
{
public:
    ChartTooltipCard(QString heading, QList<TooltipLine> lines, double width, double lineSpacing, bool dark);

    QSizeF size() const { return m_size; }
    /// The card centred at `center`.
    QRectF rect(QPointF center) const;
    /// Everything the card paints, its shadow included.
    QRectF paintedRect(QPointF center) const;
    void paint(QPainter &painter, QPointF center) const;

    const QString &heading() const { return m_heading; }
    const QList<TooltipLine> &lines() const { return m_lines; }

private:
    void paintText(QPainter &painter, const QRectF &card) const;
    QString cacheKey(qreal devicePixelRatio) const;
    /// The whole card with its shadow (paintedRect).
    QImage render(qreal devicePixelRatio) const;

    QString m_heading;
    QList<TooltipLine> m_lines;
    double m_lineSpacing;
    bool m_dark;
    QSizeF m_size;
};
