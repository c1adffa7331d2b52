/*
 * Builds a settings row whose pull-down menu holds one checkable action per MenuRowField. A click
 * on an action asks SettingsStore to set that field, and the store decides whether the change is
 * kept. showFields then redraws every action's check and enabled state and the button's count from
 * the store. It runs after each click, when the menu is about to open, and through m_showLater
 * when the store signals menuRowFieldsChanged. The event filter keeps the menu open while fields
 * are ticked.
 */
#include "KestrionMenuContentRow.h"

#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionPullDownButton.h"
#include "ui/kit/KestrionRowLayout.h"

#include "core/SettingsStore.h"
#include "ui/Theme.h"

#include <QAction>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>

KestrionMenuContentRow::KestrionMenuContentRow(SettingsStore &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(&settings)
    , m_pullDown(new KestrionPullDownButton)
    , m_menu(m_pullDown->menu())
    , m_showLater(new CoalescedCall(this, [this] { showFields(); }))
{
    m_pullDown->setObjectName(QStringLiteral("pullDown"));
    m_menu->setObjectName(QStringLiteral("menu"));
    m_pullDown->setFixedWidth(pullDownWidth);
    m_pullDown->setFont(Theme::font(Theme::TextStyle::body));
    m_pullDown->setAccessibleName(QStringLiteral("菜单展开内容"));
    // Actions are created in allCases() order, and m_actions maps each field to its action so
    // action() and showFields can find it.
    for (MenuRowField field : menurowfield::allCases()) {
        QAction *action = m_menu->addAction(fieldLabel(field));
        action->setCheckable(true);
        // triggered is the user's choice; the store decides what is kept.
        connect(action, &QAction::triggered, this, [this, field](bool on) {
            if (m_settings)
                m_settings->setField(field, on);
            // A refused switch shows the stored state again.
            showFields();
        });
        m_actions.insert(field, action);
    }
    kestrionrow::build(this, QStringLiteral("菜单展开内容"), QStringLiteral("名称或代码至少保留一项"), m_pullDown,
                       kestrionrow::tallHeight);

    // Redrawing just before the menu opens means it always shows the stored state, even if a
    // scheduled redraw has not run yet.
    connect(m_menu, &QMenu::aboutToShow, this, &KestrionMenuContentRow::showFields);
    m_menu->installEventFilter(this);
    connect(&settings, &SettingsStore::menuRowFieldsChanged, m_showLater, &CoalescedCall::schedule);
    showFields();
}

// Values outside the listed cases give an empty label.
QString KestrionMenuContentRow::fieldLabel(MenuRowField field)
{
    switch (field) {
    case MenuRowField::icon: return QStringLiteral("图标");
    case MenuRowField::name: return QStringLiteral("名称");
    case MenuRowField::symbol: return QStringLiteral("代码");
    case MenuRowField::price: return QStringLiteral("最新价");
    case MenuRowField::percent: return QStringLiteral("涨跌幅");
    case MenuRowField::chart: return QStringLiteral("曲线");
    }
    return {};
}

// The button shows how many fields are on; with three enabled it reads "已选 3 项". QSignalBlocker
// keeps setChecked from emitting the action's signals while the state is redrawn. canToggleField
// decides which actions are disabled.
void KestrionMenuContentRow::showFields()
{
    if (!m_settings)
        return;
    const MenuRowFields fields = m_settings->menuRowFields();
    m_pullDown->setText(QStringLiteral("已选 %1 项").arg(fields.enabledFieldCount()));
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const QSignalBlocker blocker(it.value());
        it.value()->setChecked(fields.contains(it.key()));
        it.value()->setEnabled(m_settings->canToggleField(it.key()));
    }
}

// A left-button release over an action, or Return, Enter or Space on the active action, triggers a
// checkable, enabled action directly. Returning true then stops QMenu from handling the event and
// closing. Every other event, including right clicks and clicks on disabled actions, goes on to
// the default handling.
bool KestrionMenuContentRow::eventFilter(QObject *watched, QEvent *event)
{
    // The user ticks several fields in a row: a field's action toggles without closing the menu.
    if (watched == m_menu) {
        QAction *action = nullptr;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton)
                action = m_menu->actionAt(mouse->position().toPoint());
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
                action = m_menu->activeAction();
        }
        if (action && action->isEnabled() && action->isCheckable()) {
            action->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
