/*
 * Builds a settings row from a title, a subtitle and a ToggleSwitch. The row relays the switch's
 * clicked signal as userToggled, while setOn() changes the switch silently.
 */
#include "KestrionToggleRow.h"

#include "KestrionRowLayout.h"

#include "ui/ToggleSwitch.h"

#include <QSignalBlocker>

KestrionToggleRow::KestrionToggleRow(const QString &title, const QString &subtitle, QWidget *parent)
    : QWidget(parent)
    , m_switch(new ToggleSwitch)
{
    m_switch->setObjectName(QStringLiteral("toggleSwitch"));
    m_switch->setAccessibleName(title);
    m_title = kestrionrow::build(this, title, subtitle, m_switch, kestrionrow::tallHeight).title;
    connect(m_switch, &ToggleSwitch::clicked, this, &KestrionToggleRow::userToggled);
}

bool KestrionToggleRow::isOn() const
{
    return m_switch->isChecked();
}

void KestrionToggleRow::setOn(bool on)
{
    // The blocker keeps setChecked from emitting any of the switch's signals, so a value shown by
    // code is not reported as a user action.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(on);
}
