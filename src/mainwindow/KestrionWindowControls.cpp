/*
 * Draws the two round window-control buttons and lays them side by side in a fixed-size row. The
 * row only forwards their clicks as closeClicked and minimizeClicked. Each button's hover tracker
 * decides whether its glyph is drawn, and hoveredButton reads those trackers.
 */
#include "KestrionWindowControls.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

KestrionWindowControlButton::KestrionWindowControlButton(WindowControlButton kind, QWidget *parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setFixedSize(diameter, diameter);
    setFocusPolicy(Qt::NoFocus);
    // Close gets its own name; any other kind is named as minimise.
    setAccessibleName(kind == WindowControlButton::close ? QStringLiteral("关闭") : QStringLiteral("最小化"));
}

QColor KestrionWindowControlButton::fillColor() const
{
    return m_kind == WindowControlButton::close ? QColor::fromRgbF(1.0f, 0.37f, 0.34f)
                                                : QColor::fromRgbF(1.0f, 0.74f, 0.18f);
}

QString KestrionWindowControlButton::symbolName() const
{
    return m_kind == WindowControlButton::close ? QStringLiteral("xmark") : QStringLiteral("minus");
}

void KestrionWindowControlButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The quarter-pixel inset keeps the antialiased edge of the circle inside the widget's bounds.
    const QRectF circle = QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawEllipse(circle);
    if (m_hover.isHovered()) {
        const QSize box(7, 7);
        // The glyph is rendered at the device pixel ratio into a 7x7 logical box, so it stays
        // sharp on dense screens.
        const qreal dpr = devicePixelRatioF();
        const QPixmap glyph = SymbolIcon::pixmap(symbolName(), box, Theme::withOpacity(Qt::black, 0.62), dpr);
        // Centred by subtracting half of the 7-pixel box from the circle's centre.
        const QRectF target(circle.center() - QPointF(3.5, 3.5), QSizeF(box));
        painter.drawPixmap(target, glyph, QRectF(glyph.rect()));
    }
    // The thin outline is drawn last, over both the fill and the glyph.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Theme::withOpacity(Qt::black, 0.14), 0.5));
    painter.drawEllipse(circle);
}

KestrionWindowControls::KestrionWindowControls(QWidget *parent)
    : QWidget(parent)
    , m_close(new KestrionWindowControlButton(WindowControlButton::close))
    , m_minimize(new KestrionWindowControlButton(WindowControlButton::minimize))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(m_close);
    layout->addWidget(m_minimize);
    // 13 + 8 + 13 gives 34 by 13, matching the zero-margin layout.
    setFixedSize(2 * KestrionWindowControlButton::diameter + spacing, KestrionWindowControlButton::diameter);

    connect(m_close, &QAbstractButton::clicked, this, &KestrionWindowControls::closeClicked);
    connect(m_minimize, &QAbstractButton::clicked, this, &KestrionWindowControls::minimizeClicked);
}

KestrionWindowControlButton *KestrionWindowControls::button(WindowControlButton kind) const
{
    return kind == WindowControlButton::close ? m_close : m_minimize;
}

std::optional<WindowControlButton> KestrionWindowControls::hoveredButton() const
{
    // Close is checked first, so if both report hover, close wins.
    if (m_close->showsGlyph())
        return WindowControlButton::close;
    if (m_minimize->showsGlyph())
        return WindowControlButton::minimize;
    return std::nullopt;
}
