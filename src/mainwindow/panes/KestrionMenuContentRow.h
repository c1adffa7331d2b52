#pragma once

#include "core/MenuRowField.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class CoalescedCall;
class KestrionPullDownButton;
class QAction;
class QMenu;
class SettingsStore;

/// The display pane's row that chooses what a popup row shows: a pull-down labelled with the
/// number of fields on ("已选 N 项"), holding one switchable item per field. Name and code are
/// never both off: the one that is the only one on cannot be switched.
class KestrionMenuContentRow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int pullDownWidth = 220;

    explicit KestrionMenuContentRow(SettingsStore &settings, QWidget *parent = nullptr);

    /// "图标", "名称", "代码", "最新价", "涨跌幅", "曲线".
    static QString fieldLabel(MenuRowField field);

    QAction *action(MenuRowField field) const { return m_actions.value(field); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showFields();

    QPointer<SettingsStore> m_settings;
    KestrionPullDownButton *m_pullDown;
    QMenu *m_menu;
    QHash<MenuRowField, QAction *> m_actions;
    CoalescedCall *m_showLater;
};
