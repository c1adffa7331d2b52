#pragma once

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPointer>
#include <QWidget>

#include <optional>

class CoalescedCall;
class KestrionLabel;
class KestrionPickerRow;
class KestrionToggleRow;
class QPushButton;
class SettingsStore;
class WatchlistStore;

/// The "data" section: automatic refreshing and its interval, a refresh on demand with the
/// time of the last update, and the two market-data sources.
class KestrionDataPane final : public QWidget
{
    Q_OBJECT

public:
    struct IntervalOption
    {
        QString label;
        double seconds;
    };
    /// 15 s, 30 s, 60 s, 2 min, 5 min.
    static const QList<IntervalOption> &refreshIntervalOptions();

    /// "尚未更新", or "上次更新：" and the time with seconds in the user's locale.
    static QString lastUpdateText(const std::optional<QDateTime> &lastUpdated, const QLocale &locale = QLocale());

    KestrionDataPane(WatchlistStore &store, SettingsStore &settings, QWidget *parent = nullptr);

private:
    void showState();

    QPointer<WatchlistStore> m_store;
    QPointer<SettingsStore> m_settings;
    KestrionToggleRow *m_autoRefresh;
    KestrionPickerRow *m_interval;
    QPushButton *m_refresh;
    KestrionLabel *m_lastUpdate;
    CoalescedCall *m_showLater;
};
