/*
 * Builds a settings row from a title and a KestrionPickerPopUp, laid out by kestrionrow::build.
 * Items carry tags, and the row is read and set by tag. Calls made by code block the combo box's
 * signals, so only the combo box's activated signal, relayed as userSelected, reaches listeners.
 */
#include "KestrionPickerRow.h"

#include "KestrionPickerAccessible.h"
#include "KestrionPickerPopUp.h"
#include "KestrionRowLayout.h"

#include "ui/Theme.h"

#include <QSignalBlocker>

KestrionPickerRow::KestrionPickerRow(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_picker(new KestrionPickerPopUp)
{
    m_picker->setObjectName(QStringLiteral("picker"));
    // The factory is installed before any accessible interface is requested for the pop-up. The
    // title is also the pop-up's accessible name.
    kestrionpickeraccessible::install();
    m_picker->setAccessibleName(title);
    m_picker->setFont(Theme::font(Theme::TextStyle::body));
    m_picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_picker->setMaximumWidth(maximumPickerWidth);
    m_picker->setFocusPolicy(Qt::TabFocus);
    kestrionrow::build(this, title, QString(), m_picker, kestrionrow::shortHeight);
    connect(m_picker, &QComboBox::activated, this, [this](int index) {
        // The index is checked so that userSelected is emitted only for a real item.
        if (index >= 0)
            Q_EMIT userSelected(m_picker->itemData(index));
    });
}

void KestrionPickerRow::addItem(const QString &text, const QVariant &tag)
{
    // The blocker keeps the index changes made while adding from being emitted.
    const QSignalBlocker blocker(m_picker);
    const QVariant shown = selection();
    m_picker->addItem(text, tag);
    // Adding the first item would mark it; only setSelection() chooses.
    m_picker->setCurrentIndex(shown.isValid() ? m_picker->findData(shown) : -1);
}

void KestrionPickerRow::setSelection(const QVariant &tag)
{
    const QSignalBlocker blocker(m_picker);
    // An unknown tag gives -1, which clears the marked choice.
    m_picker->setCurrentIndex(m_picker->findData(tag));
}

QVariant KestrionPickerRow::selection() const
{
    const int index = m_picker->currentIndex();
    return index >= 0 ? m_picker->itemData(index) : QVariant();
}
