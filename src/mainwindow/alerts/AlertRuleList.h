#pragma once

#include "StockAlertRuleRow.h"

#include <QHash>
#include <QList>
#include <QUuid>
#include <QWidget>

class QVBoxLayout;

/// The rows of the alert centre's rule card, a divider between each two. Rows are kept by rule
/// id: a new content updates them in place, and only a change of the rules or their order
/// moves, adds or removes rows.
class AlertRuleList final : public QWidget
{
    Q_OBJECT

public:
    /// Where a divider starts, further in than the card's own divider inset: under the texts.
    static constexpr int dividerIndent = 58;

    explicit AlertRuleList(QWidget *parent = nullptr);

    /// The rows, top to bottom, for these contents.
    void showRules(const QList<StockAlertRuleRow::Content> &contents);

    /// The row of a rule, if it is listed.
    StockAlertRuleRow *row(const QUuid &ruleID) const { return m_rows.value(ruleID); }
    /// The rows top to bottom.
    QList<StockAlertRuleRow *> rows() const;
    int dividerCount() const { return int(m_dividers.size()); }

Q_SIGNALS:
    void toggleRequested(const StockAlertRule &rule, bool enabled);
    void editRequested(const StockAlertRule &rule);
    void deleteRequested(const StockAlertRule &rule);

private:
    StockAlertRuleRow *makeRow(const StockAlertRuleRow::Content &content);

    QVBoxLayout *m_layout;
    QList<QUuid> m_order;
    QHash<QUuid, StockAlertRuleRow *> m_rows;
    QList<QWidget *> m_dividers;
};
