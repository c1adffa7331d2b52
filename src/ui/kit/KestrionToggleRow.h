#pragma once

#include <QWidget>

class KestrionLabel;
class ToggleSwitch;

/// A settings row with a title, a subtitle and a switch. The row reports only what the user
/// does (userToggled); setOn() shows a value without reporting it.
class KestrionToggleRow final : public QWidget
{
    Q_OBJECT

public:
    KestrionToggleRow(const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    bool isOn() const;
    /// Shows the value; emits nothing.
    void setOn(bool on);

Q_SIGNALS:
    /// The user flipped the switch to `on`.
    void userToggled(bool on);

private:
    ToggleSwitch *m_switch;
    KestrionLabel *m_title;
};
