/*
 * Builds a settings row whose control is a secondary-coloured label. The row reads and writes its
 * value straight through to that label.
 */
#include "KestrionValueRow.h"

#include "KestrionLabel.h"
#include "KestrionRowLayout.h"

KestrionValueRow::KestrionValueRow(const QString &title, const QString &value, QWidget *parent)
    : QWidget(parent)
    , m_value(new KestrionLabel(value, Theme::font(Theme::TextStyle::body), Theme::Label::secondary))
{
    kestrionrow::build(this, title, QString(), m_value, kestrionrow::shortHeight);
}

QString KestrionValueRow::value() const
{
    return m_value->text();
}

void KestrionValueRow::setValue(const QString &value)
{
    m_value->setText(value);
}
