/*
 * Lays out one info row: a secondary-coloured title and a right-aligned value label, both
 * vertically centred, with the value read and written as plain text.
 */
#include "StockInfoRow.h"

#include "ui/Theme.h"
#include "ui/kit/KestrionLabel.h"

#include <QHBoxLayout>

StockInfoRow::StockInfoRow(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new KestrionLabel(title, Theme::font(Theme::TextStyle::callout), Theme::Label::secondary, this))
    , m_value(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::callout), Theme::Label::primary, this))
{
    setMinimumHeight(46);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(Theme::metrics::cardPadding, 0, Theme::metrics::cardPadding, 0);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setWordWrap(true);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    // The value gets stretch factor 1 and word wrap, so a long value takes the spare width and
    // then wraps rather than squeezing the title.
    layout->addWidget(m_value, 1, Qt::AlignVCenter);
}

QString StockInfoRow::title() const
{
    return m_title->text();
}

QString StockInfoRow::value() const
{
    return m_value->text();
}

void StockInfoRow::setValue(const QString &value)
{
    m_value->setText(value);
}
