/*
 * A fixed-size widget that wraps one IntradaySparkline. It ignores the mouse and keeps its
 * accessible description in step with the series. It repaints when the series or the line colour
 * changes, and at each paint it takes the empty-line colour from the current theme.
 */
#include "IntradaySparklineWidget.h"

#include "ui/Theme.h"

#include <QPainter>

IntradaySparklineWidget::IntradaySparklineWidget(QSize size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(IntradaySparkline::accessibleLabel);
    setAccessibleDescription(m_sparkline.accessibleValue());
}

void IntradaySparklineWidget::setSeries(const std::optional<IntradaySeries> &series)
{
    m_sparkline.setSeries(series);
    setAccessibleDescription(m_sparkline.accessibleValue());
    update();
}

void IntradaySparklineWidget::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void IntradaySparklineWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_sparkline.paint(painter, rect(), m_color, IntradaySparkline::emptyLineColor(Theme::isDark(this)));
}
