/*
 * Exposes the painted rows to assistive tools as a List with one Button child per result, built on
 * demand through the factory that install registers. ListInterface takes the row count and hit
 * testing from AddStockResultList. Each ResultInterface keeps only its row index and rereads the
 * list every time, so after the results shrink, a row past the end reports invalid instead of
 * reading beyond the list. Pressing a child emits the list's rowClicked, the same path a mouse
 * click takes.
 */
#include "AddStockResultListAccessible.h"

#include "AddStockResultList.h"

#include "ui/PaintedElementAccessible.h"

#include <QAccessibleWidget>

namespace addstockresultlistaccessible {

namespace {

/// The match at one position of the list.
class ResultInterface final : public PaintedActionElementAccessible
{
public:
    ResultInterface(AddStockResultList *list, int row)
        : PaintedActionElementAccessible(list)
        , m_row(row)
    {
    }

    // Valid while the widget exists and the row is still inside the results; every other method
    // checks this first.
    bool isValid() const override { return list() && m_row < list()->results().size(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !list()->isVisible();
        state.selectable = true;
        // An empty selection compares unequal to every id, so then no row is selected.
        state.selected = list()->selectedID() == result().id();
        return state;
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // rowRect is in widget coordinates, and onScreen is given the widget to place it.
        return onScreen(list(), list()->rowRect(m_row));
    }
    QString text(QAccessible::Text kind) const override
    {
        if (!isValid())
            return {};
        const StockSearchResult &shown = result();
        if (kind == QAccessible::Name)
            return shown.name;
        if (kind == QAccessible::Description)
            return shown.symbol + QStringLiteral(" · ") + stockmarket::title(shown.market) + u' ' + shown.initials;
        return {};
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid())
            Q_EMIT list()->rowClicked(result().id());
    }

    int row() const { return m_row; }

private:
    AddStockResultList *list() const { return static_cast<AddStockResultList *>(paintedWidget()); }
    const StockSearchResult &result() const { return list()->results().at(m_row); }

    int m_row;
};

class ListInterface final : public QAccessibleWidget
{
public:
    explicit ListInterface(AddStockResultList *list)
        : QAccessibleWidget(list, QAccessible::List)
    {
    }

    int childCount() const override { return int(list()->results().size()); }

    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Children are cached by index in m_rows and created on first request; the cache is
        // mutable because child is const.
        return m_rows.element(index, [&] { return new ResultInterface(list(), index); });
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        const auto *row = dynamic_cast<const ResultInterface *>(child);
        // Interfaces of other kinds, and rows past the current count, give -1.
        return row && row->row() < childCount() ? row->row() : -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        // x and y arrive in global coordinates and are mapped into the widget for rowAt.
        const int row = list()->rowAt(list()->mapFromGlobal(QPoint(x, y)));
        return row >= 0 ? child(row) : nullptr;
    }

private:
    AddStockResultList *list() const { return static_cast<AddStockResultList *>(widget()); }

    mutable AccessibleElementCache<int> m_rows;
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Only this exact class name gets an interface; any other object gets nullptr so that other
    // factories can serve it.
    if (className == QLatin1String(AddStockResultList::staticMetaObject.className()))
        return new ListInterface(static_cast<AddStockResultList *>(object));
    return nullptr;
}

} // namespace

void install()
{
    paintedelements::installFactoryOnce(factory);
}

} // namespace addstockresultlistaccessible
