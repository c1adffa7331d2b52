#pragma once

#include <QRectF>

#include <optional>

/// Where the parts of one row go, in the row's coordinates; a part is absent when its field is
/// off. The identity is always there and takes the room the others leave.
struct StockRowLayout
{
    std::optional<QRectF> monogram;
    QRectF identity;
    std::optional<QRectF> sparkline;
    /// The price and percent columns (normal rows), or the price and percent lines inside the
    /// compact rows' numbers column.
    std::optional<QRectF> price;
    std::optional<QRectF> percent;
    /// Compact rows only: the column that holds the numbers.
    std::optional<QRectF> numbers;
};

/// Places a row's parts from left to right inside its content rectangle, each centred on the
/// row's middle line, `spacing` apart.
class RowPartPlacer final
{
public:
    RowPartPlacer(const QRectF &content, qreal spacing)
        : m_midY(content.center().y())
        , m_x(content.left())
        , m_spacing(spacing)
    {
    }

    QRectF place(qreal width, qreal height)
    {
        const QRectF rect(m_x, m_midY - height / 2, width, height);
        m_x += width + m_spacing;
        return rect;
    }

private:
    qreal m_midY;
    qreal m_x;
    qreal m_spacing;
};
