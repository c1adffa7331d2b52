/*
 * Keeps one StockAlertRuleRow per rule id, with m_order giving their top-to-bottom order and
 * m_dividers holding one fewer divider than there are rows. showRules updates rows in place when
 * the id order is unchanged. Otherwise it empties the layout, reuses rows by id, deletes the
 * others and lays out rows and dividers again. Row signals are forwarded carrying the row's
 * current rule.
 */
#include "AlertRuleList.h"

#include "mainwindow/kit/KestrionCardDivider.h"

#include <QVBoxLayout>

namespace {
// Wraps a divider in a holder whose left margin is dividerIndent, so the line starts that far in.
QWidget *indentedDivider()
{
    auto *holder = new QWidget;
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(AlertRuleList::dividerIndent, 0, 0, 0);
    layout->addWidget(new KestrionCardDivider);
    return holder;
}
} // namespace

AlertRuleList::AlertRuleList(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
}

QList<StockAlertRuleRow *> AlertRuleList::rows() const
{
    QList<StockAlertRuleRow *> ordered;
    for (const QUuid &id : m_order)
        ordered.append(m_rows.value(id));
    return ordered;
}

void AlertRuleList::showRules(const QList<StockAlertRuleRow::Content> &contents)
{
    QList<QUuid> order;
    for (const StockAlertRuleRow::Content &content : contents)
        order.append(content.rule.id);

    // Same ids in the same order: only the contents change, and no row or divider moves.
    if (order == m_order) {
        for (const StockAlertRuleRow::Content &content : contents)
            m_rows.value(content.rule.id)->setContent(content);
        return;
    }

    // Take every row and divider out of the layout, then put back what is still wanted.
    while (QLayoutItem *item = m_layout->takeAt(0))
        delete item;
    // Deleting the layout items leaves the widgets alive. Wanted rows are taken out of m_rows, so
    // whatever remains there afterwards belongs to rules that are no longer listed.
    QHash<QUuid, StockAlertRuleRow *> kept;
    for (const StockAlertRuleRow::Content &content : contents) {
        StockAlertRuleRow *row = m_rows.take(content.rule.id);
        if (row)
            row->setContent(content);
        else
            row = makeRow(content);
        kept.insert(content.rule.id, row);
    }
    for (StockAlertRuleRow *gone : std::as_const(m_rows))
        delete gone;
    m_rows = kept;
    m_order = order;

    // n rows need n - 1 dividers and zero rows need none; for example, 3 rules give 2 dividers,
    // and existing ones are reused.
    const qsizetype dividersNeeded = std::max<qsizetype>(0, order.size() - 1);
    while (m_dividers.size() > dividersNeeded)
        delete m_dividers.takeLast();
    while (m_dividers.size() < dividersNeeded)
        m_dividers.append(indentedDivider());
    // Divider index - 1 goes just before row index, so a divider only ever sits between two rows.
    for (qsizetype index = 0; index < order.size(); ++index) {
        if (index > 0)
            m_layout->addWidget(m_dividers.at(index - 1));
        m_layout->addWidget(m_rows.value(order.at(index)));
    }
}

StockAlertRuleRow *AlertRuleList::makeRow(const StockAlertRuleRow::Content &content)
{
    // The row is parented to the list, so it lives until showRules deletes it or the list goes.
    auto *row = new StockAlertRuleRow(content, this);
    // The row's current rule, not the one it was made with: the store looks it up by id anyway.
    connect(row, &StockAlertRuleRow::toggleRequested, this,
            [this, row](bool enabled) { Q_EMIT toggleRequested(row->content().rule, enabled); });
    connect(row, &StockAlertRuleRow::editRequested, this, [this, row] { Q_EMIT editRequested(row->content().rule); });
    connect(row, &StockAlertRuleRow::deleteRequested, this,
            [this, row] { Q_EMIT deleteRequested(row->content().rule); });
    return row;
}
