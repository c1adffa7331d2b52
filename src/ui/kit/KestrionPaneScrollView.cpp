#include "KestrionPaneScrollView.h"

#include "KestrionGlassCard.h"

#include "ui/OverlayScrollBar.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// The column itself: it paints its cards' shadows, which reach past the cards' own bounds.
class PaneColumn final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QList<KestrionGlassCard *> cards = findChildren<KestrionGlassCard *>(Qt::FindDirectChildrenOnly);
        for (KestrionGlassCard *card : cards) {
            if (card->isVisible())
                KestrionGlassCard::paintShadow(painter, QRectF(card->geometry()));
        }
    }
};

} // namespace

KestrionPaneScrollView::KestrionPaneScrollView(QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // Not a stop of its own, where the keyboard would vanish: Tab brings each control into view.
    setFocusPolicy(Qt::NoFocus);
    OverlayScrollBar::install(this);

    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_column = new PaneColumn;
    m_column->setMaximumWidth(maximumColumnWidth);
    row->addWidget(m_column, 1);
    row->addStretch(0);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(sideInset, topInset, sideInset, bottomInset);
    m_layout->setSpacing(blockSpacing);
    m_layout->addStretch(1);

    setWidget(holder);
    // The backdrop behind the pane shows through.
    viewport()->setAutoFillBackground(false);
    holder->setAutoFillBackground(false);
}

void KestrionPaneScrollView::addBlock(QWidget *block, int extraTopSpacing)
{
    addBlock(block, Qt::Alignment(), extraTopSpacing);
}

void KestrionPaneScrollView::addBlock(QWidget *block, Qt::Alignment alignment, int extraTopSpacing)
{
    // Before the closing stretch, which keeps short panes at the top.
    const int at = m_layout->count() - 1;
    if (extraTopSpacing > 0 && at > 0)
        m_layout->insertSpacing(at, extraTopSpacing);
    m_layout->insertWidget(m_layout->count() - 1, block, 0, alignment);
}
