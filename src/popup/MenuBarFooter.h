#pragma once

#include "MenuBarLayoutRules.h"

#include <QWidget>

class MenuBarButton;
class MenuBarSymbol;
class QLabel;
class RefreshSpinner;

/// The popup's footer: the status line with its refresh button (orange while there is an
/// error), then "打开应用", "添加股票" and, at the far end, "退出".
class MenuBarFooter final : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarFooter(QWidget *parent = nullptr);

    void setStatus(const menubarlayout::StatusLine &status);
    const menubarlayout::StatusLine &status() const { return m_status; }
    /// The refresh arrow turns and the button takes no clicks while a refresh runs.
    void setRefreshing(bool refreshing);
    void setDark(bool dark);

    RefreshSpinner *refreshButton() const { return m_refresh; }
    MenuBarButton *openAppButton() const { return m_openApp; }
    MenuBarButton *addStockButton() const { return m_addStock; }
    MenuBarButton *quitButton() const { return m_quit; }

private:
    void applyColors();

    menubarlayout::StatusLine m_status;
    bool m_dark = false;
    MenuBarSymbol *m_statusSymbol;
    QLabel *m_statusText;
    RefreshSpinner *m_refresh;
    MenuBarButton *m_openApp;
    MenuBarButton *m_addStock;
    MenuBarButton *m_quit;
};
