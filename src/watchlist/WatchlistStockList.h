#pragma once

#include "MainStockRow.h"

#include "menubar/RowSlide.h"
#include "menubar/StockReorderDrag.h"

#include "marketdata/records/Stock.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class MenuBarScrollViewAppearance;
class QAction;
class QMenu;
class QScrollArea;
class ReorderFloatingCopy;
class SettingsStore;
class WatchlistStore;

/// The scrolling rows of the watchlist pane: one 58-pixel MainStockRow slot per stock, 24 in
/// from both sides, painted in one widget inside a scroll area without background. A row is
/// dragged to reorder (the shared reorder engine, with its animated preview and floating copy);
/// a tap, a press that never moved 4 pixels, opens the stock; the row menu offers "置顶" and
/// "删除". The rows' frames are kept in the scroll area's visible frame, where the drag and the
/// tap look rows up.
class WatchlistStockList final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 58;
    static constexpr int sideInset = 24;
    /// Between a slot's edge and its row's content.
    static constexpr int rowPadding = 6;

    /// `floatingLayer` holds the floating copy of a dragged row, above the list and not clipped
    /// by it; it must contain the list. The stores must outlive the list.
    WatchlistStockList(WatchlistStore &store, const SettingsStore &settings, QWidget *floatingLayer,
                       QWidget *parent = nullptr);
    ~WatchlistStockList() override;

    /// Takes the watchlist as the store holds it now: the stocks in display order, each row's
    /// quote and series. Changes of the shown order animate, except right after a drag.
    void sync();
    /// Repaints every row (the colour style or the appearance changed).
    void repaintRows();

    /// Called with the stock whose delete the row menu asked for.
    void setDeleteHandler(std::function<void(const Stock &)> handler) { m_onDelete = std::move(handler); }

    /// Opens the stock of the row under the point (in the visible frame), unless a drag is under way.
    void handleRowTap(const QPointF &point);
    /// Opens the stock's page (the row's accessible press).
    void openStock(const QUuid &stockID);

    StockReorderDrag &reorderDrag() { return m_drag; }
    bool isReady() const { return m_ready; }
    QList<QUuid> displayedIDs() const { return m_slide.order(); }
    /// The row slots in the scroll area's visible frame, as laid out.
    StockReorderDrag::RowFrames rowFrames() const;
    /// Where the stock's slot is drawn now, in the visible frame (mid-animation too).
    std::optional<QRectF> presentedRowRect(const QUuid &id) const;
    const MainStockRow *row(const QUuid &id) const;
    bool isAnimating() const { return m_slide.isSliding(); }

    QScrollArea *scrollArea() const { return m_area; }
    QWidget *rowsWidget() const;
    ReorderFloatingCopy *floatingCopy() const;
    QMenu *rowMenu() const { return m_menu; }
    QAction *pinAction() const { return m_pin; }
    QAction *deleteAction() const { return m_delete; }

Q_SIGNALS:
    /// A drag picked its row (true) or ended (false).
    void draggingChanged(bool dragging);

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
    QRectF contentRect(const QRectF &slot) const;
    void paintRows(QPainter &painter, const QRect &exposed) const;
    void openRowMenu(const QPoint &position, const QPoint &globalPosition);
    void trackTap(QEvent *event);

    QPointer<WatchlistStore> m_store;
    const SettingsStore &m_settings;
    QPointer<QWidget> m_floatingLayer;
    QScrollArea *m_area;
    RowsCanvas *m_canvas;
    /// Owned by the floating layer, which may delete it first.
    QPointer<ReorderFloatingCopy> m_floating;
    QMenu *m_menu;
    QAction *m_pin;
    QAction *m_delete;
    MenuBarScrollViewAppearance *m_appearance;
    StockReorderDrag m_drag;
    std::function<void(const Stock &)> m_onDelete;
    std::optional<QUuid> m_menuStock;

    QList<Stock> m_sorted;
    QHash<QUuid, std::shared_ptr<MainStockRow>> m_rows;
    bool m_ready = false;
    bool m_snapNextLayout = false;

    RowSlide m_slide;

    /// The press of a possible tap, in the visible frame; dropped once it moves 4 pixels.
    std::optional<QPointF> m_tapPress;
};
