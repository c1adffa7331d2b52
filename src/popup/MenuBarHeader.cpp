/*
 * Lays out the popup header: the title above the stock count on the left, a stretch, then the
 * progress indicator and a gear-symbol settings button on the right. The count starts at zero and
 * the indicator starts hidden; the owning view updates them through setStockCount, setRefreshing
 * and setDark.
 */
#include "MenuBarHeader.h"

#include "MenuBarControls.h"
#include "MenuBarLayoutRules.h"

#include "ui/ActivitySpinner.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

MenuBarHeader::MenuBarHeader(QWidget *parent)
    : QWidget(parent)
    , m_title(new QLabel(QStringLiteral("我的股票")))
    , m_count(new QLabel(menubarlayout::stockCountText(0)))
    , m_progress(new ActivitySpinner(16))
    , m_settings(new MenuBarButton(QString(), Theme::font(Theme::TextStyle::body)))
{
    m_count->setObjectName(QStringLiteral("countLabel"));
    m_progress->setObjectName(QStringLiteral("progressIndicator"));
    m_title->setFont(Theme::font(Theme::TextStyle::headline));
    m_count->setFont(Theme::font(Theme::TextStyle::caption));
    // The button has no text, only a 16-pixel gear in a 24×24 frame, so the tooltip and accessible
    // name are its only label.
    m_settings->setSymbol(QStringLiteral("gearshape"), 16, QSize(24, 24));
    m_settings->setToolTip(QStringLiteral("设置"));
    m_settings->setAccessibleName(QStringLiteral("设置"));
    // Hidden until setRefreshing(true); while hidden it takes no space in the row.
    m_progress->hide();

    auto *titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(2);
    titles->addWidget(m_title);
    titles->addWidget(m_count);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 11, 14, 11);
    row->setSpacing(Theme::metrics::popupRowSpacing);
    row->addLayout(titles);
    row->addStretch(1);
    row->addWidget(m_progress, 0, Qt::AlignVCenter);
    row->addWidget(m_settings, 0, Qt::AlignVCenter);
}

void MenuBarHeader::setStockCount(qsizetype count)
{
    m_count->setText(menubarlayout::stockCountText(count));
}

void MenuBarHeader::setRefreshing(bool refreshing)
{
    // Only the visibility changes here; the footer's spinner does the turning and blocks clicks.
    m_progress->setVisible(refreshing);
}

void MenuBarHeader::setDark(bool dark)
{
    setTextColor(m_title, Theme::label(Theme::Label::primary, dark));
    setTextColor(m_count, Theme::label(Theme::Label::secondary, dark));
    m_settings->setColor(Theme::label(Theme::Label::primary, dark));
}
