/*
 * Builds the sidebar from top to bottom: logo tile, name, one row per section, a stretch and the
 * footer. A row click writes mainSection on the navigation. Its mainSectionChanged signal then
 * calls showSelection, which marks just the matching row, so the highlight always comes back from
 * the navigation and never from the click itself. Each row paints itself, and the sidebar paints
 * the backdrop and the logo's shadow.
 */
#include "KestrionSidebar.h"

#include "KestrionBackdrops.h"
#include "ui/kit/KestrionIconTile.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/SoftShadow.h"

#include "core/WatchlistStore.h"
#include "ui/Theme.h"

#include <QFocusEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The tile's gap from the row's left edge and the text's gap from its right edge.
constexpr int rowInset = 34;
constexpr int rowTileSide = 26;

QColor sidebarText(qreal opacity)
{
    return Theme::withOpacity(Qt::white, opacity);
}

} // namespace

KestrionSidebarRow::KestrionSidebarRow(KestrionSection section, QWidget *parent)
    : QAbstractButton(parent)
    , m_section(std::move(section))
{
    setText(m_section.title);
    setAccessibleName(m_section.title);
    setFont(Theme::font(15, QFont::Medium));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab focus only: a click selects a row without moving focus to it.
    setFocusPolicy(Qt::TabFocus);
}

void KestrionSidebarRow::setSelected(bool selected)
{
    // showSelection sets every row each time, so unchanged rows skip the repaint.
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void KestrionSidebarRow::focusInEvent(QFocusEvent *event)
{
    // Only tab or backtab focus shows the ring; focus given for any other reason leaves it off.
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    QAbstractButton::focusInEvent(event);
}

void KestrionSidebarRow::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(event);
}

QSize KestrionSidebarRow::sizeHint() const
{
    // With a text advance of 30, the width is 68 + 26 + 12 + 30 = 136.
    return {2 * rowInset + rowTileSide + 12 + fontMetrics().horizontalAdvance(text()), rowHeight};
}

void KestrionSidebarRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    if (m_selected) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(sidebarText(0.14));
        painter.drawRoundedRect(bounds, 8, 8);
    }
    if (m_keyboardFocus) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(sidebarText(0.4), 1));
        // The half-pixel inset puts the 1-pixel pen on pixel centres inside the bounds, so no half
        // of the ring is clipped.
        painter.drawRoundedRect(bounds.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    // Centred vertically: (36 − 26) / 2 puts the tile 5 pixels from the top.
    const QRectF tile(rowInset, (rowHeight - rowTileSide) / 2.0, rowTileSide, rowTileSide);
    const QColor accent = m_section.accent;
    KestrionIconTile::paint(painter, tile,
                            {.side = rowTileSide,
                             .cornerRadius = 7,
                             .fill = [accent](bool) { return accent; },
                             .symbol = m_section.systemImage,
                             .symbolSize = 16},
                            false);
    painter.setPen(sidebarText(0.92));
    painter.setFont(font());
    // Text starts 12 past the tile's right edge at 60, so at x 72, and stops rowInset short of the
    // row's right edge.
    const QRectF textRect(tile.right() + 12, 0, width() - tile.right() - 12 - rowInset, rowHeight);
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());
}

KestrionSidebar::KestrionSidebar(WatchlistStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 76, 0, 24);
    layout->setSpacing(0);

    m_logo = new KestrionIconTile({.side = 66,
                                   .cornerRadius = 16,
                                   .fill = [](bool) { return QColor(Qt::white); },
                                   .flatFill = true,
                                   .symbol = QStringLiteral("chart.line.uptrend.xyaxis"),
                                   .symbolSize = 36,
                                   .symbolColor = [](bool) { return Theme::brandBlue(); }});
    layout->addWidget(m_logo, 0, Qt::AlignHCenter);
    layout->addSpacing(14);
    auto *name = new KestrionLabel(QStringLiteral("Kestrion"), Theme::font(15, QFont::Medium),
                                   [](bool) { return sidebarText(0.92); });
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addSpacing(42);

    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(12, 0, 12, 0);
    rows->setSpacing(8);
    for (const KestrionSection &section : KestrionSection::all()) {
        auto *row = new KestrionSidebarRow(section);
        // The id is captured by value. m_store is checked because the guarded pointer nulls if the
        // store is destroyed.
        connect(row, &QAbstractButton::clicked, this, [this, id = section.id] {
            if (m_store)
                m_store->navigation().setMainSection(id);
        });
        rows->addWidget(row);
        m_rows.append(row);
    }
    layout->addLayout(rows);
    layout->addStretch(1);
    layout->addSpacing(24);
    auto *footer =
        new KestrionLabel(QStringLiteral("行情仅供参考"), Theme::font(11), [](bool) { return sidebarText(0.38); });
    layout->addWidget(footer, 0, Qt::AlignHCenter);

    connect(&store.navigation(), &MainWindowNavigation::mainSectionChanged, this, &KestrionSidebar::showSelection);
    // Called once here, so the current section is highlighted before any change arrives.
    showSelection();
}

KestrionSidebarRow *KestrionSidebar::selectedRow() const
{
    for (KestrionSidebarRow *row : m_rows) {
        if (row->isSelected())
            return row;
    }
    // Null when the navigation's section matches no row.
    return nullptr;
}

void KestrionSidebar::showSelection()
{
    if (!m_store)
        return;
    const MainSection current = m_store->navigation().mainSection();
    for (KestrionSidebarRow *row : m_rows)
        row->setSelected(row->section().id == current);
}

void KestrionSidebar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    kestrionbackdrop::paintSidebar(painter, QRectF(rect()));
    // The logo tile casts its shadow on the sidebar.
    static const SoftShadow logoShadow{QColor::fromRgbF(0, 0, 0, 0.18f), 14, QPointF(0, 8)};
    logoShadow.paint(painter, QRectF(m_logo->geometry()), 16);
}
