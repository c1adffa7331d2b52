/*
 * Paints a push button's text cut short with "…" to fit its width, while text() keeps the whole
 * string, and sizes the button so layouts give it room for the whole text unless squeezed. Its
 * tooltip is reset on each resize or font change.
 */
#include "ElidingButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace {
constexpr int leastWidth = 72;
constexpr int leastHeight = 28;
} // namespace

ElidingButton::ElidingButton(const QString &text, int textInset, QWidget *parent)
    : QPushButton(text, parent)
    , m_textInset(textInset)
{
    // Narrower than its text when the row has no more room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QString ElidingButton::shownText() const
{
    // The text gets the width less the inset on both sides: a 100-pixel button with a 14-pixel
    // inset leaves 72 pixels for it.
    return fontMetrics().elidedText(text(), Qt::ElideRight, width() - 2 * m_textInset);
}

QSize ElidingButton::sizeHint() const
{
    const QSize styled = QPushButton::sizeHint();
    const int textWidth = fontMetrics().horizontalAdvance(text()) + 2 * m_textInset;
    // The widest of 72, the text plus both insets, and what the style asks for; the height is at
    // least 28.
    return {std::max({leastWidth, textWidth, styled.width()}), std::max(leastHeight, styled.height())};
}

QSize ElidingButton::minimumSizeHint() const
{
    const QSize whole = sizeHint();
    // The size hint is never narrower than 72, so layouts may squeeze the button down to 72 pixels
    // but no further.
    return {std::min(leastWidth, whole.width()), whole.height()};
}

bool ElidingButton::event(QEvent *event)
{
    // The tooltip follows the width: set while the text is cut, gone once it shows whole.
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        setToolTip(shownText() == text() ? QString() : text());
    return QPushButton::event(event);
}

void ElidingButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the painted copy of the text is cut; text() stays whole.
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}
