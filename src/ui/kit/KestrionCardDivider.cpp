/*
 * A one-pixel-high, mouse-transparent widget that paints a hairline fading at both ends. Its
 * static paint lets other widgets draw the same line in their own rows.
 */
#include "KestrionCardDivider.h"

#include "ui/AccessibleElements.h"
#include "ui/Theme.h"

#include <QPainter>

KestrionCardDivider::KestrionCardDivider(QWidget *parent)
    : QWidget(parent)
{
    // Half a pixel of line in a one-pixel row.
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    accessibleelements::markDecorative(this);
}

void KestrionCardDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), Theme::isDark(this));
}

void KestrionCardDivider::paint(QPainter &painter, const QRect &row, bool dark)
{
    // The line is half a pixel tall at the top of the row, inset 18 from each side; in a 200-wide
    // row it starts at x = 18 and is 164 long.
    const QRectF line(row.left() + sideInset, row.top(), row.width() - 2.0 * sideInset, 0.5);
    // Rows 36 pixels wide or narrower get no line.
    if (line.width() <= 0)
        return;
    const QColor primary = Theme::label(Theme::Label::primary, dark);
    QLinearGradient gradient(line.topLeft(), line.topRight());
    gradient.setColorAt(0.0, Qt::transparent);
    // The line ramps from clear to 0.14 opacity over its first quarter and is mirrored on the
    // right.
    gradient.setColorAt(0.08, Theme::withOpacity(primary, 0.05));
    gradient.setColorAt(0.24, Theme::withOpacity(primary, 0.14));
    gradient.setColorAt(0.76, Theme::withOpacity(primary, 0.14));
    gradient.setColorAt(0.92, Theme::withOpacity(primary, 0.05));
    gradient.setColorAt(1.0, Qt::transparent);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(line, gradient);
    painter.restore();
}
