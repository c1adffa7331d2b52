#pragma once

#include "core/AppearanceMode.h"
#include "core/ChangeColorStyle.h"
#include "core/LaunchAtLogin.h"
#include "core/MenuRowFields.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSettings;

/// The user's preferences, kept in a QSettings, with the rules built on them: the effective
/// appearance, the popover row-field rules and start at login. The settings are read once, when
/// the store is built; the getters answer from what the store keeps, so views may ask on every
/// paint. Every write stores at once and then emits its property's signal and changed(), also
/// when the value is unchanged. Main thread only.
class SettingsStore final : public QObject
{
    Q_OBJECT

public:
    /// `settings` is not owned and must outlive the store; nothing else writes the store's keys
    /// while it lives. Without `launchAtLogin` the program is never started at login and
    /// switching it on fails.
    explicit SettingsStore(QSettings *settings, QObject *parent = nullptr);
    SettingsStore(QSettings *settings, std::unique_ptr<LaunchAtLogin> launchAtLogin, QObject *parent = nullptr);
    ~SettingsStore() override;

    bool compactMode() const { return m_compactMode; }
    void setCompactMode(bool compact);

    bool autoRefresh() const { return m_autoRefresh; }
    void setAutoRefresh(bool enabled);

    /// Seconds as stored; the refresh loop applies its own lower bound.
    double refreshInterval() const { return m_refreshInterval; }
    void setRefreshInterval(double seconds);

    /// The stored text; appearance() reads any unknown text as system.
    QString appearanceRaw() const { return m_appearanceRaw; }
    AppearanceMode appearance() const;
    void setAppearance(AppearanceMode mode);

    /// The stored text; colorStyle() reads any unknown text as chinese.
    QString colorStyleRaw() const { return m_colorStyleRaw; }
    ChangeColorStyle colorStyle() const;
    void setColorStyle(ChangeColorStyle style);

    /// The stored bits; -1 only before the first start has migrated them.
    qint64 menuRowFieldsRaw() const { return m_menuRowFieldsRaw; }
    /// The fields the popover shows: the stored set when it holds name or symbol, else the defaults.
    MenuRowFields menuRowFields() const;
    /// Whether the user may switch the field now: name and symbol are never both off.
    bool canToggleField(MenuRowField field) const;
    /// Switches one field; a result without name and symbol stores the starting set instead.
    void setField(MenuRowField field, bool enabled);

    /// The effective appearance: the setting, or for "follow system" the provider's answer.
    bool isDarkAppearance() const;
    /// Tells the store whether the desktop's own appearance is dark. Without a provider the
    /// desktop's appearance counts as light.
    void setSystemDarkAppearanceProvider(std::function<bool()> provider);

    /// Whether the desktop starts the program at login, as it says now.
    bool isLaunchAtLoginEnabled() const;
    /// Registers or unregisters the program; throws LaunchAtLoginError with the system's
    /// message on failure, and then emits nothing.
    void setLaunchAtLogin(bool enabled);

Q_SIGNALS:
    void compactModeChanged(bool compact);
    void autoRefreshChanged(bool enabled);
    void refreshIntervalChanged(double seconds);
    void appearanceChanged(AppearanceMode mode);
    void colorStyleChanged(ChangeColorStyle style);
    void menuRowFieldsChanged(MenuRowFields fields);
    void launchAtLoginChanged(bool enabled);
    /// After every change of any setting, for views that redraw on all of them.
    void changed();

private:
    void migrateMenuRowFields();
    void storeMenuRowFields(qint64 rawValue);

    QSettings *m_settings;
    // What the settings hold, as read at construction and written since.
    bool m_compactMode;
    bool m_autoRefresh;
    double m_refreshInterval;
    QString m_appearanceRaw;
    QString m_colorStyleRaw;
    qint64 m_menuRowFieldsRaw;
    std::unique_ptr<LaunchAtLogin> m_launchAtLogin;
    std::function<bool()> m_systemIsDark;
};
