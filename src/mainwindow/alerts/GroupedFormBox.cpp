/*
 * Lays out titled form rows in a two-column grid, title on the left and field on the right, inside
 * a rounded box with a hairline between rows. The row lines are drawn from the grid's own cell
 * geometry, so they follow the layout. The titles are recoloured whenever a row is added or the
 * palette changes.
 */
#include "GroupedFormBox.h"

#include "ui/Theme.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>

namespace {
// Only a minimum height for each row; a row grows if its field needs more.
constexpr int rowHeight = 40;
constexpr int horizontalInset = 14;
constexpr qreal cornerRadius = 10;
} // namespace

GroupedFormBox::GroupedFormBox(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QGridLayout(this))
{
    m_layout->setContentsMargins(horizontalInset, 0, horizontalInset, 0);
    m_layout->setHorizontalSpacing(12);
    m_layout->setVerticalSpacing(0);
    // Column 0 takes all spare width, which pushes the fields to the right edge.
    m_layout->setColumnStretch(0, 1);
}

QLabel *GroupedFormBox::addRow(const QString &title, QWidget *field)
{
    // The next free grid row equals the number of rows added so far; each call takes one.
    const int row = int(m_titles.size());
    auto *label = new QLabel(title, this);
    label->setFont(Theme::font(Theme::TextStyle::body));
    m_layout->addWidget(label, row, 0, Qt::AlignVCenter | Qt::AlignLeft);
    m_layout->addWidget(field, row, 1, Qt::AlignVCenter | Qt::AlignRight);
    m_layout->setRowMinimumHeight(row, rowHeight);
    m_titles.append(label);
    // Recolours every title, not only the new one, for the current appearance.
    applyColors();
    return label;
}

void GroupedFormBox::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel antialiased border on whole pixels instead of having
    // it cut off at the widget's edges.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::label(Theme::Label::quaternary, dark), 1));
    painter.setBrush(dark ? QColor(255, 255, 255, 16) : QColor(255, 255, 255, 200));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);

    // With antialiasing off, the separators stay crisp single-pixel lines.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Theme::label(Theme::Label::quaternary, dark), 1));
    // Starts at row 1: a line goes at the top of every row but the first, so n rows give n - 1
    // lines.
    for (int row = 1; row < m_titles.size(); ++row) {
        const int y = m_layout->cellRect(row, 0).top();
        painter.drawLine(horizontalInset, y, width() - horizontalInset, y);
    }
}

void GroupedFormBox::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change may mean the appearance flipped, so the titles get the matching primary
    // label colour again.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void GroupedFormBox::applyColors()
{
    const bool dark = Theme::isDark(this);
    for (QLabel *title : std::as_const(m_titles)) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, Theme::label(Theme::Label::primary, dark));
        title->setPalette(palette);
    }
}
