#pragma once

#include "AlertRuleStatus.h"

#include "alerts/StockAlertRule.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QWidget>

#include <optional>

class AlertRowIconButton;
class AlertStateTile;
class KestrionLabel;
class QWidget;
class ToggleSwitch;

/// One rule of the alert centre: its state tile, the stock, the condition and the state, the
/// stock's current value, the on/off switch and the edit and delete buttons. The row only
/// reports what the user asks for; the centre carries it out and updates the row in place. The
/// switch shows the stored state: a click asks, and the switch moves once the store answers.
///
/// The list reuses a row for whichever rule scrolls into view, and moves the keyboard focus
/// between its controls itself, so the controls are out of the window's tab chain.
class StockAlertRuleRow final : public QWidget
{
    Q_OBJECT

public:
    struct Content
    {
        StockAlertRule rule;
        /// None once the stock has left the watchlist.
        std::optional<Stock> stock;
        std::optional<StockQuote> quote;
        bool globallyEnabled = true;

        bool operator==(const Content &) const = default;
    };

    static constexpr int minimumHeight = 68;
    static constexpr int valueColumnWidth = 82;
    static inline const QString switchName = QStringLiteral("启用提醒");
    static inline const QString editName = QStringLiteral("编辑提醒");
    static inline const QString deleteName = QStringLiteral("删除提醒");

    explicit StockAlertRuleRow(const Content &content, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    void setContent(const Content &content);

    QString statusText() const;
    AlertRuleTone tone() const;
    /// What a screen reader reads for a rule: the stock, the condition with its threshold, and
    /// the state; and the current value, if the stock has a quote.
    static QString accessibleName(const Content &content);
    static QString accessibleValue(const Content &content);

    /// The controls the keyboard reaches, left to right: the switch, the edit button while a rule
    /// can be edited, the delete button.
    QList<QWidget *> keyboardControls() const;

    ToggleSwitch *enabledSwitch() const { return m_switch; }
    AlertRowIconButton *editButton() const { return m_edit; }
    AlertRowIconButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void toggleRequested(bool enabled);
    void editRequested();
    void deleteRequested();

private:
    void showContent();

    Content m_content;

    AlertStateTile *m_tile;
    KestrionLabel *m_name;
    KestrionLabel *m_symbol;
    KestrionLabel *m_summary;
    KestrionLabel *m_status;
    QWidget *m_valueColumn;
    KestrionLabel *m_value;
    ToggleSwitch *m_switch;
    AlertRowIconButton *m_edit;
    AlertRowIconButton *m_delete;
};
