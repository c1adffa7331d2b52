#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class CoalescedCall;
class KestrionLabel;
class KestrionMenuContentRow;
class KestrionPaneScrollView;
class KestrionPickerRow;
class KestrionToggleRow;
class SettingsStore;

/// The "display" section: launch at login, compact popup rows, the popup row fields, the
/// appearance and the colours of changes. Everything shown follows the settings store; only
/// the user's own clicks and choices write to it.
class KestrionDisplayPane final : public QWidget
{
    Q_OBJECT

public:
    explicit KestrionDisplayPane(SettingsStore &settings, QWidget *parent = nullptr);

    /// The start of every launch-at-login error shown under the switch; the system's reason follows.
    static QString loginErrorLead();

    /// The error under the launch-at-login switch, if any.
    std::optional<QString> loginError() const { return m_loginError; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyLaunchAtLogin(bool enabled);
    void syncLaunchAtLoginStatus();
    void setLoginError(const std::optional<QString> &error);
    void showSettings();

    QPointer<SettingsStore> m_settings;
    std::optional<QString> m_loginError;
    KestrionPaneScrollView *m_scroll;
    KestrionToggleRow *m_launchAtLogin;
    KestrionLabel *m_loginErrorLabel;
    KestrionToggleRow *m_compactMode;
    KestrionMenuContentRow *m_menuContent;
    KestrionPickerRow *m_appearance;
    KestrionPickerRow *m_colorStyle;
    CoalescedCall *m_showLater;
};
