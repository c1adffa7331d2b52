/*
 * Creates the five application commands as QActions owned by this object and connects quit to the
 * application. attachTo adds them to a window so their shortcuts work there.
 */
#include "AppCommands.h"

#include <QAction>
#include <QCoreApplication>
#include <QWidget>

namespace {
QAction *makeCommand(QObject *parent, const QString &text, const QKeySequence &shortcut)
{
    auto *action = new QAction(text, parent);
    action->setShortcut(shortcut);
    // The shortcut fires while any application window is active, as long as the action has been
    // added to a widget, as attachTo does.
    action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
}
} // namespace

AppCommands::AppCommands(QObject *parent)
    : QObject(parent)
    , m_addStock(makeCommand(this, QStringLiteral("添加股票…"), QKeySequence(Qt::CTRL | Qt::Key_N)))
    , m_refresh(makeCommand(this, QStringLiteral("刷新行情"), QKeySequence(Qt::CTRL | Qt::Key_R)))
    , m_settings(makeCommand(this, QStringLiteral("设置…"), QKeySequence(Qt::CTRL | Qt::Key_Comma)))
    , m_help(makeCommand(this, QStringLiteral("Kestrion 帮助"), QKeySequence(Qt::Key_F1)))
    , m_quit(makeCommand(this, QStringLiteral("退出 Kestrion"), QKeySequence(Qt::CTRL | Qt::Key_Q)))
{
    // Only quit is connected here; the owner connects the other four.
    connect(m_quit, &QAction::triggered, qApp, &QCoreApplication::quit);
}

void AppCommands::attachTo(QWidget *window) const
{
    window->addActions(all());
}
