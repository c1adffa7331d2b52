#include "KestrionPullDownButton.h"

#include "KestrionPickerAccessible.h"

#include <QMenu>
#include <QStyleOptionButton>
#include <QStylePainter>

KestrionPullDownButton::KestrionPullDownButton(QWidget *parent)
    : QPushButton(parent)
{
    kestrionpickeraccessible::install();
    setAutoDefault(false);
    setFocusPolicy(Qt::TabFocus);
    setMenu(new QMenu(this));
}

void KestrionPullDownButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    // A menu narrower than its button would hang from it like a stray list.
    menu()->setMinimumWidth(width());
}

void KestrionPullDownButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    option.text.clear();
    option.icon = QIcon();
    // The bevel with the style's menu arrow, then the label from the left.
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const int arrowSpace = style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &option, this);
    const QRect textRect = option.rect.adjusted(10, 0, -arrowSpace - 6, 0);
    painter.drawItemText(textRect, Qt::AlignLeft | Qt::AlignVCenter, option.palette, isEnabled(),
                         fontMetrics().elidedText(label, Qt::ElideRight, textRect.width()), QPalette::ButtonText);
}
