/*
 * Lays out the popup footer as a status row (symbol, text, refresh spinner) above a button row. It
 * keeps one colour rule: every part of the status row is orange while the current status is an
 * error and the secondary label colour otherwise, and the three buttons take the primary label
 * colour. setStatus and setDark each store their input and then recolour through applyColors, so
 * they can be called in either order. The constructor starts with the waiting status.
 */
#include "MenuBarFooter.h"

#include "MenuBarControls.h"
#include "RefreshSpinner.h"

#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MenuBarFooter::MenuBarFooter(QWidget *parent)
    : QWidget(parent)
    , m_statusSymbol(new MenuBarSymbol(11))
    , m_statusText(new QLabel)
    , m_refresh(new RefreshSpinner)
    , m_openApp(new MenuBarButton(QStringLiteral("打开应用"), Theme::font(Theme::TextStyle::callout)))
    , m_addStock(new MenuBarButton(QStringLiteral("添加股票"), Theme::font(Theme::TextStyle::callout)))
    , m_quit(new MenuBarButton(QStringLiteral("退出"), Theme::font(Theme::TextStyle::callout)))
{
    m_statusSymbol->setObjectName(QStringLiteral("statusSymbol"));
    m_statusText->setObjectName(QStringLiteral("statusLabel"));
    m_statusText->setFont(Theme::font(Theme::TextStyle::caption));
    m_statusText->setTextFormat(Qt::PlainText);
    // With an ignored horizontal policy and no minimum width, a long error message shrinks with
    // the row instead of widening the popup; the full text stays readable in the tooltip.
    m_statusText->setMinimumWidth(0);
    m_statusText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *statusRow = new QHBoxLayout;
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->setSpacing(6);
    statusRow->addWidget(m_statusSymbol, 0, Qt::AlignVCenter);
    statusRow->addWidget(m_statusText, 1, Qt::AlignVCenter);
    statusRow->addWidget(m_refresh, 0, Qt::AlignVCenter);

    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(Theme::metrics::popupRowSpacing);
    buttonRow->addWidget(m_openApp);
    buttonRow->addWidget(m_addStock);
    // The stretch pushes "退出" to the far right of the row.
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_quit);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(Theme::metrics::popupRowSpacing);
    column->addLayout(statusRow);
    column->addLayout(buttonRow);

    // With neither an error nor a last update, statusLine gives the waiting text, so the footer is
    // never blank before the owner first sets a status.
    setStatus(menubarlayout::statusLine(std::nullopt, std::nullopt));
}

void MenuBarFooter::setStatus(const menubarlayout::StatusLine &status)
{
    m_status = status;
    m_statusSymbol->setSymbol(status.symbol);
    m_statusText->setText(status.text);
    m_statusText->setToolTip(status.text);
    applyColors();
}

void MenuBarFooter::setRefreshing(bool refreshing)
{
    m_refresh->setAnimating(refreshing);
    // Disabled while it turns, so another refresh cannot be started; the spinner draws itself
    // dimmed when disabled.
    m_refresh->setEnabled(!refreshing);
}

void MenuBarFooter::setDark(bool dark)
{
    // Stored so that applyColors, which setStatus also calls, keeps using the current appearance.
    m_dark = dark;
    applyColors();
}

void MenuBarFooter::applyColors()
{
    const QColor statusColor = m_status.isError ? Theme::system(Theme::SystemColor::orange, m_dark)
                                                : Theme::label(Theme::Label::secondary, m_dark);
    m_statusSymbol->setColor(statusColor);
    setTextColor(m_statusText, statusColor);
    m_refresh->setColor(statusColor);
    const QColor primary = Theme::label(Theme::Label::primary, m_dark);
    for (MenuBarButton *button : {m_openApp, m_addStock, m_quit})
        button->setColor(primary);
}
