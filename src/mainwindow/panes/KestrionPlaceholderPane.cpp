/*
 * Builds a pane that shows only the section's header, in a scroll view that fills it, and records
 * which section it stands for.
 */
#include "KestrionPlaceholderPane.h"

#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionSectionHeader.h"

#include <QVBoxLayout>

KestrionPlaceholderPane::KestrionPlaceholderPane(const KestrionSection &section, QWidget *parent)
    : QWidget(parent)
    , m_section(section.id)
{
    auto *scroll = new KestrionPaneScrollView;
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    // The accent is copied into the lambda, which ignores its bool argument, so the header uses
    // the section's colour whatever value is passed.
    const QColor accent = section.accent;
    scroll->addBlock(new KestrionSectionHeader(
        section.systemImage, [accent](bool) { return accent; }, section.title));
}
