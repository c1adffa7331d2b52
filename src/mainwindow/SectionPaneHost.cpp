/*
 * Shows one pane for the navigation's current main section and rebuilds it only when the section
 * id changes. Section-change signals do not call route directly; they go through m_routeLater's
 * schedule. The constructor routes at once, so a pane exists from the start.
 */
#include "SectionPaneHost.h"

#include "KestrionBackdrops.h"
#include "ui/kit/CoalescedCall.h"

#include "core/WatchlistStore.h"
#include "ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

SectionPaneHost::SectionPaneHost(PaneContext context, SectionPanes panes, QWidget *parent)
    : QWidget(parent)
    , m_context(context)
    , m_panes(std::move(panes))
    , m_routeLater(new CoalescedCall(this, [this] { route(); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&m_context.store.navigation(), &MainWindowNavigation::mainSectionChanged, m_routeLater,
            &CoalescedCall::schedule);
    route();
}

void SectionPaneHost::route()
{
    const KestrionSection &section = KestrionSection::of(m_context.store.navigation().mainSection());
    // m_pane is a QPointer, so a pane deleted elsewhere reads as null and forces a rebuild even
    // for the same section.
    if (m_pane && section.id == m_section.id)
        return;
    m_section = section;
    // Deleting the old pane also takes it out of the layout before the new one is added.
    delete m_pane;
    m_pane = m_panes.build(section, m_context);
    layout()->addWidget(m_pane);
    Q_EMIT paneChanged(m_pane);
}

void SectionPaneHost::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kestrionbackdrop::paintDetail(painter, QRectF(rect()), Theme::isDark(this));
}
