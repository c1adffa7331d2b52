#pragma once

#include <QObject>

class QAction;
class QWidget;

/// The application's menu commands as actions with application-wide shortcuts (Ctrl stands
/// in for Command): "添加股票…" Ctrl+N, "刷新行情" Ctrl+R, "设置…" Ctrl+, and "Kestrion 帮助" with
/// the desktop's help key (F1), and "退出 Kestrion" Ctrl+Q, which the tray's menu shows too.
/// A shortcut works in every window the actions are attached to.
class AppCommands final : public QObject
{
    Q_OBJECT

public:
    explicit AppCommands(QObject *parent = nullptr);

    QAction *addStock() const { return m_addStock; }
    QAction *refresh() const { return m_refresh; }
    QAction *settings() const { return m_settings; }
    QAction *help() const { return m_help; }
    /// Quits the application.
    QAction *quit() const { return m_quit; }
    QList<QAction *> all() const { return {m_addStock, m_refresh, m_settings, m_help, m_quit}; }

    /// Makes the shortcuts work while `window` is the active window.
    void attachTo(QWidget *window) const;

private:
    QAction *m_addStock;
    QAction *m_refresh;
    QAction *m_settings;
    QAction *m_help;
    QAction *m_quit;
};
