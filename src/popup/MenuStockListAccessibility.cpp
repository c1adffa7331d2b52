/*
 * Builds the accessibility tree over the popup's painted rows. rowsInterface wraps the rows widget
 * in a container that holds one RowInterface per stock. Each row exposes one PartInterface child
 * per visible text or sparkline, in the order shownParts gives for the list's current fields. Both
 * kinds read the stock's model through a StockListRowElement on every query, so they turn invalid
 * once the model is gone, and child indices are recomputed from the fields each time, so they
 * shift when the settings change.
 */
#include "MenuStockListAccessibility.h"

#include "MenuStockList.h"

#include "stocklist/StockListAccessibility.h"
#include "stocklist/StockRowModel.h"
#include "ui/PaintedElementAccessible.h"

namespace menustocklistaccessibility {

namespace {

/// What a row shows, in the order shown, the monogram left out.
enum class Part { symbol, sparkline, price, percent };

// The order sets the child indices: with symbol and price shown but no chart, price is child 1.
// The name and icon fields never become parts.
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

/// The popup's list, while it shows the row.
const MenuStockList *menuList(const StockListRowElement &element)
{
    // Null when the row belongs to another kind of list; such a row then has no children and no
    // name.
    return qobject_cast<const MenuStockList *>(element.list());
}

class RowInterface;

/// A text or the sparkline inside a row.
class PartInterface final : public PaintedElementAccessible
{
public:
    PartInterface(RowInterface *row, const StockListRowElement &element, Part part)
        : PaintedElementAccessible(element.rows())
        , m_row(row)
        , m_element(element)
        , m_part(part)
    {
    }

    // Valid only while the row's model exists.
    bool isValid() const override { return m_element.model() != nullptr; }
    QAccessibleInterface *parent() const override;
    QAccessible::Role role() const override
    {
        return m_part == Part::sparkline ? QAccessible::Chart : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = m_element.shownState();
        // Parts are display text only, so each one is marked read-only on top of the row's shown
        // state.
        state.readOnly = true;
        return state;
    }
    QRect rect() const override { return m_element.screenRect(); }

    QString text(QAccessible::Text kind) const override
    {
        const StockRowModel *model = m_element.model();
        if (!model)
            return {};
        switch (m_part) {
        // Only the Name text carries the part's content; every other text kind is empty.
        case Part::symbol: return kind == QAccessible::Name ? model->symbol : QString();
        case Part::price: return kind == QAccessible::Name ? model->priceText : QString();
        case Part::percent: return kind == QAccessible::Name ? model->percentText : QString();
        case Part::sparkline:
            if (kind == QAccessible::Name)
                return IntradaySparkline::accessibleLabel;
            // The sparkline's data summary serves as both its value and its description.
            if (kind == QAccessible::Value || kind == QAccessible::Description)
                return model->sparkline.accessibleValue();
            return {};
        }
        return {};
    }

    Part part() const { return m_part; }

private:
    RowInterface *m_row;
    StockListRowElement m_element;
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

    bool isValid() const override { return m_element.model() != nullptr; }
    int childCount() const override { return int(parts().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<Part> shown = parts();
        if (index < 0 || index >= shown.size())
            return nullptr;
        const Part part = shown.at(index);
        // Cached by the part rather than by the index, so a part keeps the same interface when
        // other fields appear or disappear.
        return m_parts.element(int(part),
                               [&] { return new PartInterface(const_cast<RowInterface *>(this), m_element, part); });
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // A child that is not a part gives -1, and so does a part whose field is no longer shown.
        const auto *part = dynamic_cast<const PartInterface *>(child);
        return part ? int(parts().indexOf(part->part())) : -1;
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override { return m_element.shownState(); }
    QRect rect() const override { return m_element.screenRect(); }

    QString text(QAccessible::Text kind) const override
    {
        const StockRowModel *model = m_element.model();
        const MenuStockList *list = menuList(m_element);
        // Only the Name is answered, and only while both the model and the popup list exist.
        if (kind != QAccessible::Name || !model || !list)
            return {};
        // Without the name field the code line names the row.
        return list->rowFields().contains(MenuRowField::name) ? model->displayName : model->symbol;
    }

    const QUuid &stockID() const { return m_element.stockID(); }

private:
    QList<Part> parts() const
    {
        const MenuStockList *list = menuList(m_element);
        // Empty when the list is not a MenuStockList.
        return list ? shownParts(list->rowFields()) : QList<Part>();
    }

    StockListRowElement m_element;
    mutable AccessibleElementCache<int> m_parts;
};

// Defined after RowInterface so that the conversion to QAccessibleInterface sees the complete
// type.
QAccessibleInterface *PartInterface::parent() const
{
    return m_row;
}

} // namespace

QAccessibleInterface *rowsInterface(QWidget *rows)
{
    return new StockListRowsAccessible<RowInterface>(rows);
}

} // namespace menustocklistaccessibility
