/*
 * Paints a push button as an accent-filled rounded rectangle with white centred text and an
 * optional symbol left of it. The setters change what sizeHint reports and call updateGeometry so
 * layouts ask again. paintEvent measures the symbol and text with the same symbolSide and font
 * metrics as sizeHint, so what is drawn fits the hinted width. A pressed button darkens the fill,
 * a disabled one fades fill and text, and a focused enabled one gets an inner white ring.
 */
#include "ProminentButton.h"

#include "Theme.h"

#include "ui/SymbolIcon.h"

#include <QFontMetrics>
#include <QPainter>

namespace {
// Fixed height: sizeHint never derives it from the font.
constexpr int buttonHeight = 26;
constexpr qreal cornerRadius = 6;
constexpr int symbolGap = 5;
} // namespace

ProminentButton::ProminentButton(const QString &text, QWidget *parent)
    : QPushButton(text, parent)
{
    setFont(Theme::font(Theme::TextStyle::body, QFont::Medium));
    // Only a dialog's chosen default button answers Return.
    setAutoDefault(false);
}

void ProminentButton::setSymbol(const QString &symbolName)
{
    m_symbolName = symbolName;
    updateGeometry();
    update();
}

void ProminentButton::setHorizontalPadding(int padding)
{
    m_padding = padding;
    // Painting centres the content and ignores the padding, so a relayout is enough and no repaint
    // is asked for.
    updateGeometry();
}

int ProminentButton::symbolSide() const
{
    // Three quarters of the line height, e.g. a 16 px line gives 12. An empty name gives 0, which
    // sizeHint and paintEvent both read as no symbol.
    return m_symbolName.isEmpty() ? 0 : QFontMetrics(font()).height() * 3 / 4;
}

QSize ProminentButton::sizeHint() const
{
    int contentWidth = QFontMetrics(font()).horizontalAdvance(text());
    if (const int side = symbolSide())
        contentWidth += side + symbolGap;
    // E.g. text advance 60, symbol 12 plus gap 5, padding 16 gives a width of 60 + 17 + 32 = 109.
    return {contentWidth + 2 * m_padding, buttonHeight};
}

void ProminentButton::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QColor fill = Theme::accent(dark);
    // Darkening comes before fading, so a disabled pressed button shows the faded darker fill.
    if (isDown())
        fill = fill.darker(115);
    if (!isEnabled())
        fill = Theme::withOpacity(fill, 0.45);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased edge inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    if (hasFocus() && isEnabled()) {
        painter.setPen(QPen(Theme::withOpacity(QColor(Qt::white), 0.55), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), cornerRadius - 1, cornerRadius - 1);
    }
    const QColor textColor = Theme::withOpacity(QColor(Qt::white), isEnabled() ? 1.0 : 0.75);
    QRect textRect = rect();
    if (const int side = symbolSide()) {
        // The symbol and the title centred together.
        const int contentWidth = side + symbolGap + QFontMetrics(font()).horizontalAdvance(text());
        // E.g. width 109 and content 77 puts the symbol at x = 16.
        const QRect symbol((width() - contentWidth) / 2, (height() - side) / 2, side, side);
        painter.drawPixmap(symbol, SymbolIcon::pixmap(m_symbolName, symbol.size(), textColor, devicePixelRatioF()));
        // QRect::right() is left + width - 1, hence the + 1.
        textRect.setLeft(symbol.right() + 1 + symbolGap);
        // Exactly the text's advance, so AlignCenter puts the title right after the gap.
        textRect.setWidth(contentWidth - side - symbolGap);
    }
    painter.setPen(textColor);
    painter.setFont(font());
    painter.drawText(textRect, Qt::AlignCenter, text());
}
