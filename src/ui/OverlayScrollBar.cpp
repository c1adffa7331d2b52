#include "OverlayScrollBar.h"

#include <QAbstractScrollArea>

OverlayScrollBar::OverlayScrollBar(QWidget *parent)
    : QWidget(parent)
{
}

OverlayScrollBar *OverlayScrollBar::install(QAbstractScrollArea *area)
{
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return nullptr;
}
