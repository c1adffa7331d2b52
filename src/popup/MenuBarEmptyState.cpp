/*
 * Builds the empty-watchlist panel as one centred column of symbol, title, hint and add button.
 * The constructor sets only fonts, wrapping and layout; all colours come from setDark, which the
 * owner calls whenever the appearance changes.
 */
#include "MenuBarEmptyState.h"

#include "MenuBarControls.h"

#include "ui/Theme.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

MenuBarEmptyState::MenuBarEmptyState(QWidget *parent)
    : QWidget(parent)
    , m_symbol(new MenuBarSymbol(34))
    , m_title(new QLabel(QStringLiteral("暂无股票")))
    , m_hint(new QLabel(QStringLiteral("添加你关注的股票，即可在系统托盘快速查看行情。")))
    , m_add(new QPushButton(QStringLiteral("添加股票")))
{
    m_symbol->setSymbol(QStringLiteral("chart.line.uptrend.xyaxis.circle"));
    m_title->setFont(Theme::font(Theme::TextStyle::headline));
    m_hint->setFont(Theme::font(Theme::TextStyle::caption));
    m_hint->setWordWrap(true);
    m_hint->setAlignment(Qt::AlignHCenter);
    // The fixed 230-pixel width makes the word-wrapped hint break into lines instead of widening
    // the column.
    m_hint->setFixedWidth(230);
    m_add->setFont(Theme::font(Theme::TextStyle::body));
    // Kept from acting as a default button and from taking keyboard focus, so only a click
    // triggers it.
    m_add->setAutoDefault(false);
    m_add->setFocusPolicy(Qt::NoFocus);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 30, 0, 30);
    column->setSpacing(10);
    column->addWidget(m_symbol, 0, Qt::AlignHCenter);
    column->addWidget(m_title, 0, Qt::AlignHCenter);
    column->addWidget(m_hint, 0, Qt::AlignHCenter);
    column->addWidget(m_add, 0, Qt::AlignHCenter);
}

void MenuBarEmptyState::setDark(bool dark)
{
    // The symbol and the hint share the secondary label colour; only the title takes the primary
    // one.
    const QColor secondary = Theme::label(Theme::Label::secondary, dark);
    m_symbol->setColor(secondary);
    setTextColor(m_title, Theme::label(Theme::Label::primary, dark));
    setTextColor(m_hint, secondary);
}
