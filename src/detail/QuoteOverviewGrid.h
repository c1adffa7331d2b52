#pragma once

#include <QList>
#include <QString>
#include <QWidget>

/// One tile of the quote overview: a caption over a value.
struct OverviewTile
{
    QString title;
    QString value;

    bool operator==(const OverviewTile &) const = default;
};

/// The quote overview's tiles in as many columns of at least 132 pixels as the width holds,
/// 12 apart, rows 12 apart; its height follows the width.
class QuoteOverviewGrid final : public QWidget
{
    Q_OBJECT

public:
    explicit QuoteOverviewGrid(QWidget *parent = nullptr);

    const QList<OverviewTile> &tiles() const { return m_tiles; }
    void setTiles(const QList<OverviewTile> &tiles);

    /// How many columns a width holds.
    static int columnCount(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<OverviewTile> m_tiles;
};
