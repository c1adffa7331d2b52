/*
 * Exposes the painted stock rows to accessibility tools. expose installs one factory and marks the
 * list's rows widget with a property. For a marked widget, the factory builds a RowsInterface,
 * which lists one RowInterface per displayed stock. Each row in turn lists a PartInterface for the
 * symbol, sparkline, price and percent that the current fields show. The interfaces hold only the
 * rows widget and the stock id, and they look up the list and content again on every query, so
 * they turn invalid once the stock leaves the displayed rows.
 */
#include "MenuStockListAccessibility.h"

#include "MenuStockList.h"

#include "marketdata/records/UuidKey.h"
#include "ui/PaintedElementAccessible.h"
#include "ui/PaintedRowsAccessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace menustocklistaccessibility {

namespace {

// The factory answers only for widgets that carry this property set to true.
const char rowsProperty[] = "kestrionMenuStockRows";

// Walks up from the rows widget's parent to the nearest MenuStockList ancestor. A null widget, or
// one without such an ancestor, gives null.
MenuStockList *listOf(const QWidget *rows)
{
    for (QWidget *widget = rows ? rows->parentWidget() : nullptr; widget; widget = widget->parentWidget()) {
        if (auto *list = qobject_cast<MenuStockList *>(widget))
            return list;
    }
    return nullptr;
}

/// What a row shows, in the order shown, the monogram left out.
enum class Part { symbol, sparkline, price, percent };

// Parts follow the order of the field checks: symbol, sparkline, price, percent. The icon and name
// fields add no part, and the name instead becomes the row's own name.
QList<Part> shownParts(MenuRowFields fields)
{
    QList<Part> parts;
    if (fields.contains(MenuRowField::symbol))
        parts.append(Part::symbol);
    if (fields.contains(MenuRowField::chart))
        parts.append(Part::sparkline);
    if (fields.contains(MenuRowField::price))
        parts.append(Part::price);
    if (fields.contains(MenuRowField::percent))
        parts.append(Part::percent);
    return parts;
}

/// Shared by a row and its parts: the list, the stock, and where the row is on screen.
class RowElement
{
public:
    RowElement(QWidget *rows, const QUuid &stockID)
        : m_rows(rows)
        , m_stockID(stockID)
    {
    }

    const QUuid &stockID() const { return m_stockID; }
    QWidget *rows() const { return m_rows; }
    MenuStockList *list() const { return listOf(m_rows); }
    // Content exists only while the stock is among displayedIDs(), so a stock the list holds but
    // does not display counts as gone.
    const StockRowContent *content() const
    {
        MenuStockList *shown = m_rows ? list() : nullptr;
        return shown && shown->displayedIDs().contains(m_stockID) ? shown->rowContent(m_stockID) : nullptr;
    }
    // The presented rect is taken as relative to the rows widget's parent and mapped to global
    // coordinates. A stock without content or without a presented rect gives an empty rect.
    QRect screenRect() const
    {
        MenuStockList *shown = content() ? list() : nullptr;
        const std::optional<QRectF> slot = shown ? shown->presentedRowRect(m_stockID) : std::nullopt;
        if (!slot)
            return {};
        QWidget *viewport = m_rows->parentWidget();
        return QRect(viewport->mapToGlobal(slot->topLeft().toPoint()), slot->size().toSize());
    }
    QAccessible::State shownState() const
    {
        QAccessible::State state;
        // content() is checked first and is null whenever m_rows is null, so m_rows is never
        // dereferenced after its widget is gone.
        state.invisible = !content() || !m_rows->isVisible();
        return state;
    }

private:
    QPointer<QWidget> m_rows;
    QUuid m_stockID;
};

class RowInterface;

/// A text or the sparkline inside a row.
class PartInterface final : public PaintedElementAccessible
{
public:
    PartInterface(RowInterface *row, const RowElement &element, Part part)
        : PaintedElementAccessible(element.rows())
        , m_row(row)
        , m_element(element)
        , m_part(part)
    {
    }

    bool isValid() const override { return m_element.content() != nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessible::Role role() const override
    {
        return m_part == Part::sparkline ? QAccessible::Chart : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = m_element.shownState();
        state.readOnly = true;
        return state;
    }
    // Each part reports the whole row's rectangle, since RowElement only knows where the row is.
    QRect rect() const override { return m_element.screenRect(); }

    QString text(QAccessible::Text kind) const override
    {
        const StockRowContent *content = m_element.content();
        if (!content)
            return {};
        // Symbol, price and percent answer only Name. The sparkline also gives its accessible
        // value for Value and Description.
        switch (m_part) {
        case Part::symbol: return kind == QAccessible::Name ? content->symbol : QString();
        case Part::price: return kind == QAccessible::Name ? content->priceText : QString();
        case Part::percent: return kind == QAccessible::Name ? content->percentText : QString();
        case Part::sparkline:
            if (kind == QAccessible::Name)
                return IntradaySparkline::accessibleLabel;
            if (kind == QAccessible::Value || kind == QAccessible::Description)
                return content->sparkline.accessibleValue();
            return {};
        }
        return {};
    }

    Part part() const { return m_part; }

private:
    RowInterface *m_row;
    RowElement m_element;
    Part m_part;
};

/// One row: a list item named by the stock, holding what the row shows.
class RowInterface final : public PaintedElementAccessible
{
public:
    RowInterface(QWidget *rows, const QUuid &stockID)
        : PaintedElementAccessible(rows)
        , m_element(rows, stockID)
    {
    }

    bool isValid() const override { return m_element.content() != nullptr; }
    int childCount() const override { return int(parts().size()); }
    // Children are created on demand and cached by their Part value, so a part keeps its interface
    // while its index moves with the fields. With symbol and price shown, child 1 is the price,
    // cached under int(Part::price) = 2.
    QAccessibleInterface *child(int index) const override
    {
        const QList<Part> shown = parts();
        if (index < 0 || index >= shown.size())
            return nullptr;
        const Part part = shown.at(index);
        return m_parts.element(int(part),
                               [&] { return new PartInterface(const_cast<RowInterface *>(this), m_element, part); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // The index comes from the parts shown now, so a part whose field was turned off gets -1.
        const auto *part = dynamic_cast<const PartInterface *>(child);
        return part ? int(parts().indexOf(part->part())) : -1;
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override { return m_element.shownState(); }
    QRect rect() const override { return m_element.screenRect(); }

    QString text(QAccessible::Text kind) const override
    {
        const StockRowContent *content = m_element.content();
        if (kind != QAccessible::Name || !content)
            return {};
        // Without the name field the code line names the row.
        const MenuStockList *list = m_element.list();
        // content is non-null here only when the list was found, so list can be dereferenced.
        return list->rowFields().contains(MenuRowField::name) ? content->displayName : content->symbol;
    }

    const QUuid &stockID() const { return m_element.stockID(); }

private:
    QList<Part> parts() const
    {
        // Without content, the row has no children, even when the list still exists.
        const MenuStockList *list = m_element.content() ? m_element.list() : nullptr;
        return list ? shownParts(list->rowFields()) : QList<Part>();
    }

    RowElement m_element;
    mutable AccessibleElementCache<int> m_parts;
};

QAccessibleInterface *PartInterface::parent() const
{
    return m_row;
}

/// The painted rows: a list whose children are the rows, in the order shown.
class RowsInterface final : public PaintedRowsOf<RowInterface>
{
public:
    explicit RowsInterface(QWidget *rows)
        : PaintedRowsOf(rows)
    {
    }

protected:
    // The rows list is empty until the list reports that it is ready.
    QList<QUuid> shownIDs() const override
    {
        const MenuStockList *list = listOf(widget());
        return list && list->isReady() ? list->displayedIDs() : QList<QUuid>();
    }
};

QAccessibleInterface *factory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    // The class name is ignored. Returning null for an unmarked widget leaves it to other
    // factories.
    if (widget && widget->property(rowsProperty).toBool())
        return new RowsInterface(widget);
    return nullptr;
}

} // namespace

void expose(MenuStockList *list)
{
    // The factory is installed once for any number of lists, and the marker goes on the rows
    // widget, which is the one the factory is asked about.
    paintedelements::installFactoryOnce(factory);
    list->rowsWidget()->setProperty(rowsProperty, true);
}

} // namespace menustocklistaccessibility
