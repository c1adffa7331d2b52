#pragma once

#include "marketdata/records/StockSearchResult.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

/// The matches of the add-stock sheet, one 54-pixel row each: monogram tile, name, code and
/// market, initials and the selection mark. A click anywhere on a row selects it.
class AddStockResultList final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 54;
    static constexpr int rowSpacing = 4;
    static constexpr int inset = 6;

    explicit AddStockResultList(QWidget *parent = nullptr);

    void setResults(const QList<StockSearchResult> &results, const std::optional<QString> &selectedID);
    const QList<StockSearchResult> &results() const { return m_results; }
    const std::optional<QString> &selectedID() const { return m_selectedID; }

    /// The rectangle of a row in this widget, for scrolling it into view.
    QRect rowRect(int row) const;
    /// The row under the point, or -1.
    int rowAt(const QPoint &point) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void rowClicked(const QString &id);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void paintRow(QPainter &painter, const QRect &rect, const StockSearchResult &result, bool selected,
                  bool dark) const;

    QList<StockSearchResult> m_results;
    std::optional<QString> m_selectedID;
};
