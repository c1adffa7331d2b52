/*
 * Builds a static about page: a section header and one glass card with a stack of centred widgets
 * (logo tile, name, tagline, data-source notice, rights line) inside a scroll view that fills the
 * pane. Nothing is connected to a store, so the page never changes after construction.
 */
#include "KestrionAboutPane.h"

#include "ui/Theme.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionIconTile.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionSectionHeader.h"

#include <QVBoxLayout>

// Fixed text shown under the program name; the three text getters are static, so the same strings
// can be read without building a pane.
QString KestrionAboutPane::tagline()
{
    return QStringLiteral("轻量的 Linux 股票盯盘工具");
}

QString KestrionAboutPane::notice()
{
    return QStringLiteral("行情数据来自腾讯财经，东方财富作为备用源。数据仅供参考，不构成投资建议。");
}

QString KestrionAboutPane::rightsLine()
{
    return QStringLiteral("© 2025 Kestrion 开发者，保留所有权利。");
}

KestrionAboutPane::KestrionAboutPane(QWidget *parent)
    : QWidget(parent)
{
    // The scroll view takes the whole pane with no margins, and every block below is added to the
    // scroll view rather than to this widget's layout.
    auto *scroll = new KestrionPaneScrollView;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    scroll->addBlock(new KestrionSectionHeader(QStringLiteral("info.circle.fill"), Theme::SystemColor::purple,
                                               QStringLiteral("关于 Kestrion")));
    auto *card = new KestrionGlassCard;
    auto *stack = new QVBoxLayout;
    // The stack gets 34 px of padding above and below and 18 px between items, with no side
    // margins, since each item is centred with Qt::AlignHCenter.
    stack->setContentsMargins(0, 34, 0, 34);
    stack->setSpacing(18);
    // Both colour lambdas ignore their bool argument, so the tile stays white with a brand-blue
    // symbol whatever value is passed in.
    stack->addWidget(new KestrionIconTile({.side = 78,
                                           .cornerRadius = 18,
                                           .fill = [](bool) { return QColor(Qt::white); },
                                           .flatFill = true,
                                           .symbol = QStringLiteral("chart.line.uptrend.xyaxis"),
                                           .symbolSize = 42,
                                           .symbolColor = [](bool) { return Theme::brandBlue(); }}),
                     0, Qt::AlignHCenter);
    stack->addWidget(
        new KestrionLabel(QStringLiteral("Kestrion"), Theme::font(24, QFont::DemiBold), Theme::Label::primary), 0,
        Qt::AlignHCenter);
    stack->addWidget(new KestrionLabel(tagline(), Theme::font(Theme::TextStyle::body), Theme::Label::secondary), 0,
                     Qt::AlignHCenter);
    auto *noticeLabel = new KestrionLabel(notice(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary);
    noticeLabel->setWordWrap(true);
    noticeLabel->setAlignment(Qt::AlignHCenter);
    // Capping the width at 430 px makes the long notice wrap into several centred lines instead of
    // widening the card.
    noticeLabel->setMaximumWidth(430);
    stack->addWidget(noticeLabel, 0, Qt::AlignHCenter);
    stack->addWidget(new KestrionLabel(rightsLine(), Theme::font(Theme::TextStyle::caption2), Theme::Label::tertiary),
                     0, Qt::AlignHCenter);
    card->contentLayout()->addLayout(stack);
    scroll->addBlock(card);
}
