#pragma once

#include <QWidget>

class AlertStateTile;
class KestrionLabel;
class QLabel;
class QPushButton;
class ToggleSwitch;

// The contents of the alert centre's fixed cards; each goes into a KestrionGlassCard.

/// The master switch of all alerts, with its tile and the line that says what it means.
class AlertMasterSwitchRow final : public QWidget
{
    Q_OBJECT

public:
    explicit AlertMasterSwitchRow(QWidget *parent = nullptr);

    /// The stored state; a click on the switch only asks for a change.
    void setGloballyEnabled(bool enabled);

    QString explanation() const;

Q_SIGNALS:
    void toggleRequested(bool enabled);

private:
    void showState();

    bool m_enabled = true;
    AlertStateTile *m_tile;
    KestrionLabel *m_explanation;
    ToggleSwitch *m_switch;
};

/// The warning that notifications are not permitted, with the way to the desktop's settings.
class AlertPermissionRow final : public QWidget
{
    Q_OBJECT

public:
    /// Without a settings program to open there is no button.
    explicit AlertPermissionRow(bool canOpenSettings, QWidget *parent = nullptr);

Q_SIGNALS:
    void openSettingsRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showIcon();

    QLabel *m_icon;
    QPushButton *m_settings = nullptr;
};

/// Under the header while the alerts file cannot be saved: the system's reason in orange, so the
/// user knows that changes and fired alerts are not on disk yet. Hidden while saves work.
class AlertSaveFailureLine final : public QWidget
{
    Q_OBJECT

public:
    explicit AlertSaveFailureLine(QWidget *parent = nullptr);

    /// Empty when the last save worked.
    void setReason(const QString &reason);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showIcon();

    QLabel *m_icon;
    KestrionLabel *m_text;
};

/// What the centre shows without any rule: where rules come from, and the way to the stocks.
class AlertRulesEmptyState final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumHeight = 330;

    explicit AlertRulesEmptyState(QWidget *parent = nullptr);

Q_SIGNALS:
    void showStocksRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    void showIcon();

    QLabel *m_icon;
    QPushButton *m_stocks;
};
