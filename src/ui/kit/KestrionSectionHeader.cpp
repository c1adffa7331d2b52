/*
 * Builds a section heading from an icon tile and a title label in one row. The tile's fill is a
 * colour function that is asked for each appearance. A system colour is turned into such a
 * function, so both constructors end up in the same layout.
 */
#include "KestrionSectionHeader.h"

#include "KestrionIconTile.h"
#include "KestrionLabel.h"

#include "ui/Theme.h"

#include <QHBoxLayout>

// The system colour is wrapped in a lambda that looks it up for light or dark, and construction is
// handed to the other constructor.
KestrionSectionHeader::KestrionSectionHeader(const QString &icon, Theme::SystemColor color, const QString &title,
                                             QWidget *parent)
    : KestrionSectionHeader(
        icon, [color](bool dark) { return Theme::system(color, dark); }, title, parent)
{
}

KestrionSectionHeader::KestrionSectionHeader(const QString &icon, ColorForAppearance color, const QString &title,
                                             QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(Theme::metrics::headerSpacing);
    layout->addWidget(new KestrionIconTile(
        {.side = 32, .cornerRadius = 8, .fill = std::move(color), .symbol = icon, .symbolSize = 18}));
    m_title = new KestrionLabel(title, Theme::font(22, QFont::DemiBold), Theme::Label::primary);
    layout->addWidget(m_title);
    // The stretch keeps the tile and the title at the leading edge when the header is wider than
    // they are.
    layout->addStretch(1);
}

QString KestrionSectionHeader::title() const
{
    return m_title->text();
}
