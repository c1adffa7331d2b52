/*
 * Builds three small pieces of the watchlist pane: the column titles painted over the stock rows,
 * the card shown for an empty list with its add button, and the footer with the refresh status and
 * the reorder hint. The titles reuse MainStockRow's column geometry, inset by the list's side
 * inset and row padding, so each title lines up over its column below. The footer's symbol and
 * status text change colour together, between the secondary colour and orange, when setStatus
 * switches the error state.
 */
#include "WatchlistPaneParts.h"

#include "MainStockRow.h"
#include "SymbolLabel.h"
#include "WatchlistStockList.h"
#include "ui/ProminentButton.h"

#include "ui/Theme.h"
#include "ui/kit/KestrionLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {
// One colour function for the secondary label colour, used both for SymbolLabel and for
// KestrionLabel colours.
QColor secondary(bool dark)
{
    return Theme::label(Theme::Label::secondary, dark);
}
} // namespace

WatchlistColumnTitles::WatchlistColumnTitles(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(titlesHeight);
    // The titles are painted rather than child widgets, so assistive technology gets all five
    // joined by spaces as one name.
    setAccessibleName(titles.join(u' '));
}

void WatchlistColumnTitles::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setFont(Theme::font(Theme::TextStyle::caption, QFont::Medium));
    painter.setPen(secondary(Theme::isDark(this)));
    // The rows' own column geometry, so that every title stands over its column.
    const int inset = WatchlistStockList::sideInset + WatchlistStockList::rowPadding;
    const MainStockRow::Columns columns = MainStockRow::columns(QRectF(rect()).adjusted(inset, 0, -inset, 0));
    // Only the left edge and width of this union are used: the first title starts at the badge's
    // left edge and spans through the name column.
    const QRectF identity = columns.identity.united(columns.badge).adjusted(0, -columns.badge.top(), 0, 0);
    painter.drawText(QRectF(identity.left(), 0, identity.width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titles.at(0));
    // Titles 1 to 3 pair with the price, change and percent columns in that order, each
    // right-aligned; title 4 is centred over the sparkline.
    const QRectF numbers[] = {columns.price, columns.change, columns.percent};
    for (int i = 0; i < 3; ++i)
        painter.drawText(QRectF(numbers[i].left(), 0, numbers[i].width(), height()), Qt::AlignRight | Qt::AlignVCenter,
                         titles.at(1 + i));
    painter.drawText(QRectF(columns.sparkline.left(), 0, columns.sparkline.width(), height()), Qt::AlignCenter,
                     titles.at(4));
}

WatchlistEmptyState::WatchlistEmptyState(QWidget *parent)
    : QWidget(parent)
    , m_add(new ProminentButton(QStringLiteral("添加股票")))
{
    // The minimum height keeps the card from collapsing, and the equal stretches above and below
    // centre the symbol, title, line and button vertically.
    setMinimumHeight(minimumCardHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(new SymbolLabel(QStringLiteral("chart.line.uptrend.xyaxis"), 44, secondary), 0, Qt::AlignHCenter);
    auto *title = new KestrionLabel(QStringLiteral("暂无股票"), Theme::font(Theme::TextStyle::title2, QFont::DemiBold),
                                    Theme::Label::primary);
    layout->addWidget(title, 0, Qt::AlignHCenter);
    layout->addWidget(new KestrionLabel(QStringLiteral("添加自选股票后，行情会同步显示在系统托盘。"),
                                        Theme::font(Theme::TextStyle::body), Theme::Label::secondary),
                      0, Qt::AlignHCenter);
    m_add->setFixedHeight(24);
    m_add->setHorizontalPadding(12);
    layout->addWidget(m_add, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

// Starts with the clock symbol in the secondary colour and empty status text; setStatus supplies
// the text.
WatchlistFooter::WatchlistFooter(QWidget *parent)
    : QWidget(parent)
    , m_symbol(new SymbolLabel(QStringLiteral("clock.arrow.circlepath"), 11, secondary))
    , m_status(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    layout->addWidget(m_symbol);
    layout->addWidget(m_status);
    // The object name lets the status label be looked up by name.
    m_status->setObjectName(QStringLiteral("statusLabel"));
    layout->addStretch(1);
    layout->addWidget(new KestrionLabel(reorderHint, Theme::font(Theme::TextStyle::caption), Theme::Label::secondary));
}

void WatchlistFooter::setStatus(const QString &text, bool isError)
{
    if (m_status->text() != text)
        m_status->setText(text);
    // Restyling is skipped while the error state is unchanged, unless the symbol is empty, which
    // forces it; e.g. setStatus("a", true) then setStatus("b", true) changes only the text.
    if (m_isError == isError && !m_symbol->symbol().isEmpty())
        return;
    m_isError = isError;
    // The symbol and the text get the same colour function, so in an error both turn orange and
    // otherwise both go back to secondary.
    const auto orange = [](bool dark) { return Theme::system(Theme::SystemColor::orange, dark); };
    m_symbol->setSymbol(isError ? QStringLiteral("exclamationmark.triangle")
                                : QStringLiteral("clock.arrow.circlepath"));
    m_symbol->setColor(isError ? KestrionLabel::ColorForAppearance(orange)
                               : KestrionLabel::ColorForAppearance(secondary));
    m_status->setColor(isError ? KestrionLabel::ColorForAppearance(orange)
                               : KestrionLabel::ColorForAppearance(secondary));
}

QString WatchlistFooter::statusText() const
{
    return m_status->text();
}

QString WatchlistFooter::statusSymbol() const
{
    return m_symbol->symbol();
}
