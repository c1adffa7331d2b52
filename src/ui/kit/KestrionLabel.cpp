/*
 * A lightweight text widget that paints its text in a colour chosen by appearance, optionally
 * wrapped or elided. Its size hints come from the font metrics of the full text, and
 * heightForWidth supplies wrapped heights. shownText decides what is drawn. followCut runs after
 * each change of text, elision, font or size: when the text is cut, it sets a tooltip with the
 * full text and lets the label take mouse events.
 */
#include "KestrionLabel.h"

#include "KestrionLabelAccessible.h"

#include <QAccessible>
#include <QEvent>
#include <QPainter>

#include <limits>

KestrionLabel::KestrionLabel(const QString &text, const QFont &font, Theme::Label level, QWidget *parent)
    : KestrionLabel(
        text, font, [level](bool dark) { return Theme::label(level, dark); }, parent)
{
}

KestrionLabel::KestrionLabel(const QString &text, const QFont &font, ColorForAppearance color, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_color(std::move(color))
{
    setFont(font);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    kestrionlabelaccessible::install();
}

void KestrionLabel::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    updateGeometry();
    update();
    followCut();
    // Read as a live region: a status line that changes is announced.
    if (accessibleName().isEmpty()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void KestrionLabel::setColor(ColorForAppearance color)
{
    m_color = std::move(color);
    update();
}

QColor KestrionLabel::textColor() const
{
    // Without a colour function, the palette's window text colour is used.
    return m_color ? m_color(Theme::isDark(this)) : palette().color(QPalette::WindowText);
}

void KestrionLabel::setWordWrap(bool wordWrap)
{
    m_wordWrap = wordWrap;
    QSizePolicy policy = sizePolicy();
    // Height-for-width is on only while wrapping, so the layout then asks heightForWidth for the
    // width it gives.
    policy.setHeightForWidth(wordWrap);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void KestrionLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void KestrionLabel::setElided(bool elided, qsizetype wholeEnd)
{
    m_elided = elided;
    m_wholeEnd = wholeEnd;
    updateGeometry();
    update();
    followCut();
}

QString KestrionLabel::wholeEnd() const
{
    // The last m_wholeEnd characters, which stay whole when the rest is elided; 4 on "report.pdf"
    // keeps ".pdf".
    return m_text.right(m_wholeEnd);
}

QString KestrionLabel::shownText() const
{
    // Wrapped text is never elided.
    if (!m_elided || m_wordWrap)
        return m_text;
    const QFontMetrics metrics = fontMetrics();
    const int width = contentsRect().width();
    if (metrics.horizontalAdvance(m_text) <= width)
        return m_text;
    const QString end = wholeEnd();
    // Only the part before the kept end is elided, into the width left after the end: width 100
    // with an end 30 wide elides the head into 70.
    return metrics.elidedText(m_text.chopped(end.size()), Qt::ElideRight, width - metrics.horizontalAdvance(end)) + end;
}

void KestrionLabel::followCut()
{
    if (!m_elided)
        return;
    const bool cut = shownText() != m_text;
    setToolTip(cut ? m_text : QString());
    // A cut label takes mouse events so its tooltip can appear.
    setAttribute(Qt::WA_TransparentForMouseEvents, !cut);
}

int KestrionLabel::textFlags() const
{
    return int(m_alignment) | (m_wordWrap ? Qt::TextWordWrap : 0);
}

QSize KestrionLabel::sizeHint() const
{
    const QMargins margins = contentsMargins();
    const QSize text = fontMetrics().size(0, m_text);
    QSize hint(text.width() + margins.left() + margins.right(), text.height() + margins.top() + margins.bottom());
    // Wrapped text wider than the maximum width reports that width and the height its wrapping
    // needs there.
    if (m_wordWrap && maximumWidth() < hint.width())
        hint = QSize(maximumWidth(), heightForWidth(maximumWidth()));
    return hint;
}

QSize KestrionLabel::minimumSizeHint() const
{
    if (m_elided && !m_wordWrap) {
        // Room for a character or two and the ellipsis.
        const QMargins margins = contentsMargins();
        const QSize full = sizeHint();
        const int narrow =
            fontMetrics().horizontalAdvance(QStringLiteral("…") + wholeEnd()) + fontMetrics().averageCharWidth() * 2;
        return {qMin(full.width(), narrow + margins.left() + margins.right()), full.height()};
    }
    if (!m_wordWrap)
        return sizeHint();
    // A wrapping text can be narrow; the layout asks for the height of the width it gives.
    const QMargins margins = contentsMargins();
    const int narrow =
        qMin(sizeHint().width(), fontMetrics().averageCharWidth() * 8 + margins.left() + margins.right());
    return {narrow, fontMetrics().height() + margins.top() + margins.bottom()};
}

int KestrionLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    // The width is at least 1 pixel, so a zero or negative width still measures. The box is tall
    // enough that the text's full wrapped height is returned.
    const int textWidth = qMax(1, width - margins.left() - margins.right());
    const QRect bounds =
        fontMetrics().boundingRect(QRect(0, 0, textWidth, std::numeric_limits<int>::max() / 2), textFlags(), m_text);
    return bounds.height() + margins.top() + margins.bottom();
}

void KestrionLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        // A font change alters every metric, so both the geometry and the cut are recomputed.
        updateGeometry();
        followCut();
    }
    QWidget::changeEvent(event);
}

void KestrionLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A new width can cut elided text or make it fit again.
    followCut();
}

void KestrionLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(textColor());
    painter.setFont(font());
    painter.drawText(contentsRect(), textFlags(), shownText());
}
