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
/// reports what the user asks for; the centre carries it out and updates the row in place.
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
    };

    static constexpr int minimumHeight = 68;
    static constexpr int valueColumnWidth = 82;

    explicit StockAlertRuleRow(const Content &content, QWidget *parent = nullptr);

    const Content &content() const { return m_content; }
    void setContent(const Content &content);
    /// The user's choice while the store works on it; none shows the stored state again.
    void setPendingEnabled(std::optional<bool> enabled);

    QString statusText() const;
    AlertRuleTone tone() const;

    ToggleSwitch *enabledSwitch() const { return m_switch; }
    AlertRowIconButton *editButton() const { return m_edit; }
    AlertRowIconButton *deleteButton() const { return m_delete; }
    AlertStateTile *stateTile() const { return m_tile; }
    KestrionLabel *nameLabel() const { return m_name; }

Q_SIGNALS:
    void toggleRequested(bool enabled);
    void editRequested();
    void deleteRequested();

private:
    void showContent();

    Content m_content;
    std::optional<bool> m_pendingEnabled;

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
