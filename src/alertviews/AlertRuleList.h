#pragma once

#include "StockAlertRuleRow.h"

#include "marketdata/records/UuidKey.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QUuid>
#include <QWidget>

/// The rules of the alert centre's card, a divider between each two, as tall as all of them.
/// Only the rows within the window's view of the list are widgets: a few rows are reused for
/// whichever rules scroll into view, so opening and refreshing cost what is on screen, however
/// many rules there are. A new content updates only the rows shown whose rule or quote changed.
///
/// The keyboard reaches the rows' controls through the list: Tab and Backtab go through them
/// in reading order, Left and Right along a row, Up and Down to the same control of the next
/// row, scrolling it into view. Assistive technology reads every rule, shown or not.
class AlertRuleList final : public QWidget
{
    Q_OBJECT

public:
    /// Where a divider starts, further in than the card's own divider inset: under the texts.
    static constexpr int dividerIndent = 58;
    static constexpr int dividerHeight = 1;
    /// The air the card keeps above the first rule and below the last, around the list: the rows
    /// themselves stand as close as the dividers let them.
    static constexpr int cardEndSpace = 8;

    explicit AlertRuleList(QWidget *parent = nullptr);
    ~AlertRuleList() override;

    /// The rules top to bottom, with what their rows show.
    void showRules(const QList<StockAlertRuleRow::Content> &contents);
    const QList<StockAlertRuleRow::Content> &contents() const { return m_contents; }
    /// The place of a rule in the list, or -1.
    qsizetype indexOf(const QUuid &ruleID) const { return m_indexes.value(ruleID, -1); }

    /// The row of a rule while it is on screen.
    StockAlertRuleRow *row(const QUuid &ruleID) const { return m_shown.value(ruleID); }
    /// The rows on screen, top to bottom.
    QList<StockAlertRuleRow *> rows() const;
    int dividerCount() const { return int(std::max<qsizetype>(0, m_contents.size() - 1)); }

    /// Where the row of the rule at `index` lies in the list.
    QRect rowRect(qsizetype index) const;
    /// Scrolls the rule at `index` into view and gives its row.
    StockAlertRuleRow *revealRow(qsizetype index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void toggleRequested(const StockAlertRule &rule, bool enabled);
    void editRequested(const StockAlertRule &rule);
    void deleteRequested(const StockAlertRule &rule);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    StockAlertRuleRow *makeRow();
    /// Gives a row to every rule in view, and to the one holding the keyboard focus.
    void placeRows();
    /// The part of the list the window shows, in the list's coordinates.
    QRect shownArea() const;
    /// Follows the moves and resizes of every widget up to the window: they scroll the list.
    void watchAncestors();
    int slotHeight() const { return m_rowHeight + dividerHeight; }
    /// The row holding the keyboard focus, if one does.
    StockAlertRuleRow *focusedRow() const;
    /// Moves the focus to the control at `column` of the rule at `index`, clamped to the row.
    bool focusControl(qsizetype index, qsizetype column, Qt::FocusReason reason);
    /// Moves the focus to the next widget of the window's chain outside the list.
    bool leaveList(bool next);

    QList<StockAlertRuleRow::Content> m_contents;
    UuidHash<qsizetype> m_indexes;
    UuidHash<StockAlertRuleRow *> m_shown;
    QList<StockAlertRuleRow *> m_spare;
    QList<QPointer<QWidget>> m_watched;
    int m_rowHeight = StockAlertRuleRow::minimumHeight;
    int m_rowMinimumWidth = 0;
    /// A rule kept shown while it is being revealed.
    QUuid m_revealing;
    bool m_leaving = false;
    QMetaObject::Connection m_focusFollower;
};
