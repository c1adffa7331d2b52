#include "StockInfoRow.h"

#include "ThemedLabel.h"

#include <QHBoxLayout>

StockInfoRow::StockInfoRow(const QString &title, QWidget *parent)
    : QWidget(parent)
    , m_title(new ThemedLabel(Theme::Label::secondary, Theme::font(Theme::TextStyle::callout), this))
    , m_value(new ThemedLabel(Theme::Label::primary, Theme::font(Theme::TextStyle::callout), this))
{
    setMinimumHeight(46);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(22, 0, 22, 0);
    m_title->setText(title);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setWordWrap(true);
    layout->addWidget(m_title, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_value, 0, Qt::AlignVCenter);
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
