/*
 * A QLabel whose text colour follows a theme level: it sets the WindowText role from the palette's
 * darkness and sets it again whenever the palette changes.
 */
#include "ThemedLabel.h"

#include <QEvent>

ThemedLabel::ThemedLabel(Theme::Label level, const QFont &font, QWidget *parent)
    : QLabel(parent)
    , m_level(level)
{
    setFont(font);
    applyColor();
}

void ThemedLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    // m_applying ignores the PaletteChange that applyColor's own setPalette sends, which would
    // otherwise call applyColor again in a loop.
    if (event->type() == QEvent::PaletteChange && !m_applying)
        applyColor();
}

void ThemedLabel::applyColor()
{
    // Only the text role is ours; the rest keeps following the window.
    m_applying = true;
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, Theme::label(m_level, Theme::isDark(palette)));
    setPalette(palette);
    m_applying = false;
}
