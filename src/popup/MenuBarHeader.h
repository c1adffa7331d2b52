#pragma once

#include <QWidget>

class ActivitySpinner;
class MenuBarButton;
class QLabel;

/// The popup's header: "我的股票" over the number of stocks, the small progress indicator
/// while a refresh runs, and the settings button.
class MenuBarHeader final : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarHeader(QWidget *parent = nullptr);

    void setStockCount(qsizetype count);
    void setRefreshing(bool refreshing);
    void setDark(bool dark);

    MenuBarButton *settingsButton() const { return m_settings; }

private:
    QLabel *m_title;
    QLabel *m_count;
    ActivitySpinner *m_progress;
    MenuBarButton *m_settings;
};
