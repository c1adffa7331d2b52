#pragma once

#include "IntradaySparkline.h"

#include <QWidget>

/// IntradaySparkline as a fixed-size widget, for views built from layouts. The line colour is
/// the caller's; the empty midline follows the widget's appearance.
class IntradaySparklineWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit IntradaySparklineWidget(QSize size = {48, 24}, QWidget *parent = nullptr);

    void setSeries(const std::optional<IntradaySeries> &series);
    void setColor(const QColor &color);
    QColor color() const { return m_color; }
    const IntradaySparkline &sparkline() const { return m_sparkline; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    IntradaySparkline m_sparkline;
    QColor m_color;
};
