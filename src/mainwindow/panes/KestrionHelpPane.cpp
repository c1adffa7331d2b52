/*
 * Builds a static help page: a header and one card listing each entry from items() as a bold title
 * over wrapped detail text, followed by a reference-only notice. The page reads no store and never
 * changes after construction.
 */
#include "KestrionHelpPane.h"

#include "ui/Theme.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionSectionHeader.h"

#include <QVBoxLayout>

// The list is built on first call and returned by reference. The constructor makes one title and
// detail pair from each entry in this order, so adding an entry here adds one to the page.
const QList<KestrionHelpPane::Item> &KestrionHelpPane::items()
{
    static const QList<Item> list{
        {QStringLiteral("添加股票"), QStringLiteral("点击“添加股票”，支持中文名称、拼音首字母或股票代码搜索。")},
        {QStringLiteral("查看行情"), QStringLiteral("系统托盘点击 Kestrion 图标即可查看自选股票和最新行情。")},
        {QStringLiteral("刷新行情"), QStringLiteral("点击菜单底部刷新按钮，或使用 Ctrl + R 手动刷新。")},
        {QStringLiteral("盯盘提醒"), QStringLiteral("在股票详情点击铃铛创建提醒；触发一次后会自动停用。")},
        {QStringLiteral("关闭窗口"), QStringLiteral("点击红色关闭按钮会隐藏主窗口，Kestrion 仍在系统托盘后台运行。")},
    };
    return list;
}

KestrionHelpPane::KestrionHelpPane(QWidget *parent)
    : QWidget(parent)
{
    auto *scroll = new KestrionPaneScrollView;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    scroll->addBlock(new KestrionSectionHeader(QStringLiteral("questionmark.circle.fill"), Theme::SystemColor::orange,
                                               QStringLiteral("Kestrion 帮助")));
    auto *card = new KestrionGlassCard;
    auto *stack = new QVBoxLayout;
    // The outer stack uses the card's margins and block spacing between entries. Each entry's own
    // layout uses the tighter text spacing between its title and detail.
    stack->setContentsMargins(Theme::metrics::cardMargins);
    stack->setSpacing(Theme::metrics::cardBlockSpacing);
    for (const Item &item : items()) {
        auto *entry = new QVBoxLayout;
        entry->setSpacing(Theme::metrics::textStackSpacing);
        entry->addWidget(new KestrionLabel(item.title, Theme::font(15, QFont::DemiBold), Theme::Label::primary));
        // Word wrap lets long answers break across lines instead of widening the card.
        auto *detail = new KestrionLabel(item.detail, Theme::font(Theme::TextStyle::callout), Theme::Label::secondary);
        detail->setWordWrap(true);
        entry->addWidget(detail);
        stack->addLayout(entry);
    }
    // The extra 8 px on top of the block spacing sets the closing notice apart from the last
    // entry.
    stack->addSpacing(8);
    stack->addWidget(new KestrionLabel(QStringLiteral("行情仅供参考，不构成投资建议。"),
                                       Theme::font(Theme::TextStyle::caption), Theme::Label::secondary));
    card->contentLayout()->addLayout(stack);
    scroll->addBlock(card);
}
