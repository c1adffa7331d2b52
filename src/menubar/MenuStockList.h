#pragma once

#include "ReorderFloatingCopy.h"
#include "RowSlide.h"
#include "StockReorderDrag.h"
#include "StockRowContent.h"

#include "core/MenuRowFields.h"
#include "marketdata/records/Stock.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>

class MenuBarScrollViewAppearance;
class QMenu;
class QScrollArea;

/// The popup's stock list: the rows painted in one widget inside a scroll area without
/// background, a separator under every row but the last, the reorder drag with its animated
/// preview and floating copy, and the row menu with "移除股票". It stays invisible and ignores
/// input until its scroll area reports ready, and forgets that and any drag when it hides.
class MenuStockList final : public QWidget
{
    Q_OBJECT

public:
    /// `floatingLayer` holds the drag's floating copy, above the list and not clipped by it;
    /// it must contain the list.
    explicit MenuStockList(QWidget *floatingLayer, QWidget *parent = nullptr);
    ~MenuStockList() override;

    /// The stocks in display order with their contents (by id). Changes of the shown order
    /// animate, except right after a drag, when the list takes the new order at once.
    void setRows(const QList<Stock> &sortedStocks, const QHash<QUuid, StockRowContent> &contents);
    void setRowStyle(bool compact, MenuRowFields fields);
    /// Called with the stock chosen in the row menu.
    void setRemoveHandler(std::function<void(const QUuid &)> handler) { m_onRemove = std::move(handler); }

    StockReorderDrag &reorderDrag() { return m_drag; }
    bool isReady() const { return m_ready; }
    /// The ids in the order shown (the drag's preview while one is under way).
    QList<QUuid> displayedIDs() const { return m_slide.order(); }
    /// The row cells in the list's coordinate space (its visible area), as laid out.
    StockReorderDrag::RowFrames rowFrames() const;
    /// Where the row of the stock is drawn now, in the list's coordinates (mid-animation too).
    std::optional<QRectF> presentedRowRect(const QUuid &id) const;
    /// Whether a separator is drawn under the stock's row.
    bool hasSeparatorBelow(const QUuid &id) const;
    bool isAnimating() const { return m_slide.isSliding(); }
    /// What the stock's row shows, or none for a stock the list does not hold.
    const StockRowContent *rowContent(const QUuid &id) const;

    QScrollArea *scrollArea() const { return m_area; }
    QWidget *rowsWidget() const;
    ReorderFloatingCopy *floatingCopy() const { return m_floating.data(); }
    QMenu *rowMenu() const { return m_menu; }

    /// Paints one row's content into `cell` (the floating copy and pictures use it too).
    void paintRow(QPainter &painter, const QRectF &cell, const QUuid &id) const;

Q_SIGNALS:
    void readyChanged(bool ready);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class RowsCanvas;
    friend class RowsCanvas;

    void setReady(bool ready);
    void relayout(bool animate);
    void pushRowFrames();
    void placeFloatingCopy();
    qreal pitch() const;
    void paintRows(QPainter &painter, const QRect &exposed) const;
    void openRowMenu(const QPoint &position, const QPoint &globalPosition);

    QPointer<QWidget> m_floatingLayer;
    QScrollArea *m_area;
    RowsCanvas *m_canvas;
    /// Owned by the floating layer, which may delete it first.
    QPointer<ReorderFloatingCopy> m_floating;
    QMenu *m_menu;
    MenuBarScrollViewAppearance *m_appearance;
    StockReorderDrag m_drag;
    std::function<void(const QUuid &)> m_onRemove;
    std::optional<QUuid> m_menuStock;

    QList<Stock> m_sorted;
    QHash<QUuid, StockRowContent> m_contents;
    bool m_compact = false;
    MenuRowFields m_fields = MenuRowFields::defaults();
    bool m_ready = false;
    bool m_snapNextLayout = false;

    RowSlide m_slide;
};
