#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

/// What the price block shows.
struct PriceBlockContent
{
    QString monogram;
    QString name;
    /// The code, "  ·  " and the market's title.
    QString subtitle;
    QString price;
    QString change;
    QString changePercent;
    QColor changeColor;
    QColor tint;

    bool operator==(const PriceBlockContent &) const = default;
};

/// The top card's content: the monogram tile in the change tint, the name over code and market,
/// and the price over change and change percent, right-aligned so the digits line up.
class StockPriceBlock final : public QWidget
{
    Q_OBJECT

public:
    explicit StockPriceBlock(QWidget *parent = nullptr);

    const PriceBlockContent &content() const { return m_content; }
    /// Repaints only when something changed.
    void setContent(const PriceBlockContent &content);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double rightColumnWidth() const;

    PriceBlockContent m_content;
};
