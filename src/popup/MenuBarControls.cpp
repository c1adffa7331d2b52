/*
 * Draws the menu bar's small widgets with theme colours. These are a one-pixel divider, a
 * text-and-symbol button and a bare symbol, plus a helper that sets a widget's text colour.
 */
#include "MenuBarControls.h"

#include "ui/SymbolIcon.h"
#include "ui/Theme.h"

#include <QPainter>

MenuBarDivider::MenuBarDivider(QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QColor MenuBarDivider::color() const
{
    // The primary label colour at 12% opacity, picked for the widget's light or dark look.
    return Theme::withOpacity(Theme::label(Theme::Label::primary, Theme::isDark(this)), 0.12);
}

void MenuBarDivider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
}

MenuBarButton::MenuBarButton(const QString &text, const QFont &font, QWidget *parent)
    : QAbstractButton(parent)
    , m_font(font)
{
    setText(text);
    setFont(font);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void MenuBarButton::setSymbol(const QString &name, int size, QSize frame)
{
    m_symbol = name;
    m_symbolSize = size;
    m_frame = frame;
    // The size hint depends on the symbol, so layouts must ask again.
    updateGeometry();
    update();
}

void MenuBarButton::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

QSize MenuBarButton::sizeHint() const
{
    // A valid frame overrides the measured size.
    if (m_frame.isValid())
        return m_frame;
    const QFontMetrics metrics(m_font);
    int width = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    int height = metrics.height();
    if (!m_symbol.isEmpty()) {
        width += m_symbolSize + (text().isEmpty() ? 0 : 4);
        height = std::max(height, m_symbolSize);
    }
    // For example, text 40 wide with a 16-pixel symbol gives 40 + 16 + 4 + 2 = 62 wide. The 4 is
    // the gap used only when text is present.
    return {width + 2, height};
}

void MenuBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour, which is the default, falls back to the theme's primary label colour.
    QColor color = m_color.isValid() ? m_color : Theme::label(Theme::Label::primary, Theme::isDark(this));
    // Disabled takes precedence over pressed: 50% opacity, else 55% while held down.
    if (!isEnabled())
        color = Theme::withOpacity(color, 0.5);
    else if (isDown())
        color = Theme::withOpacity(color, 0.55);

    const QFontMetrics metrics(m_font);
    const int textWidth = text().isEmpty() ? 0 : metrics.horizontalAdvance(text());
    const int symbolWidth = m_symbol.isEmpty() ? 0 : m_symbolSize + (text().isEmpty() ? 0 : 4);
    // Centres symbol and text together. For example, a 62-wide button with text 40 wide and symbol
    // plus gap 20 wide starts at x = (62 - 40 - 20) / 2 = 1.
    int x = (width() - textWidth - symbolWidth) / 2;
    if (!m_symbol.isEmpty()) {
        const QPixmap symbol =
            SymbolIcon::pixmap(m_symbol, QSize(m_symbolSize, m_symbolSize), color, devicePixelRatioF());
        painter.drawPixmap(QRect(x, (height() - m_symbolSize) / 2, m_symbolSize, m_symbolSize), symbol);
        x += symbolWidth;
    }
    if (!text().isEmpty()) {
        painter.setFont(m_font);
        painter.setPen(color);
        painter.drawText(QRect(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
}

MenuBarSymbol::MenuBarSymbol(int size, QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(size, size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MenuBarSymbol::setSymbol(const QString &name)
{
    if (m_symbol == name)
        return;
    m_symbol = name;
    update();
}

void MenuBarSymbol::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void MenuBarSymbol::paintEvent(QPaintEvent *)
{
    // An empty name paints nothing.
    if (m_symbol.isEmpty())
        return;
    QPainter painter(this);
    painter.drawPixmap(rect(), SymbolIcon::pixmap(m_symbol, size(), m_color, devicePixelRatioF()));
}

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    // The function returns early only when the colour matches and was set explicitly, since an
    // inherited palette can match without being set.
    if (palette.color(QPalette::WindowText) == color && palette.isBrushSet(QPalette::Active, QPalette::WindowText))
        return;
    // WindowText and Text are both set in all three groups, so the colour stays the same when the
    // window is inactive or the widget is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::WindowText, color);
        palette.setColor(group, QPalette::Text, color);
    }
    widget->setPalette(palette);
}
