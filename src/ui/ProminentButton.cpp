#include "ProminentButton.h"

#include "Theme.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int horizontalPadding = 14;
constexpr int buttonHeight = 26;
constexpr qreal cornerRadius = 6;
} // namespace

ProminentButton::ProminentButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
    // Only a dialog's chosen default button answers Return.
    setAutoDefault(false);
}

QSize ProminentButton::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    return {textWidth + 2 * horizontalPadding, buttonHeight};
}

void ProminentButton::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QColor fill = Theme::accent(dark);
    if (isDown())
        fill = fill.darker(115);
    if (!isEnabled())
        fill = Theme::withOpacity(fill, 0.45);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    if (hasFocus() && isEnabled()) {
        painter.setPen(QPen(Theme::withOpacity(QColor(Qt::white), 0.55), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    }
    painter.setPen(Theme::withOpacity(QColor(Qt::white), isEnabled() ? 1.0 : 0.75));
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, text());
}
