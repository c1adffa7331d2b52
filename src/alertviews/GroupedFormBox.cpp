/*
 * Lays titled rows into a two-column grid and paints the rounded panel and the hairlines behind
 * them. addRow takes the next grid row, so m_titles gives both the row count and the next row
 * index. paintEvent reads each row's top back from the layout to place the separators.
 */
#include "GroupedFormBox.h"

#include "ui/Theme.h"
#include "ui/kit/KestrionLabel.h"

#include <QGridLayout>
#include <QPainter>

namespace {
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
    // Column 0, the titles, takes all spare width, which pushes the fields against the right edge.
    m_layout->setColumnStretch(0, 1);
}

KestrionLabel *GroupedFormBox::addRow(const QString &title, QWidget *field)
{
    // The new row's index is the number of rows added so far: the first row is 0, the third is 2.
    const int row = int(m_titles.size());
    auto *label = new KestrionLabel(title, Theme::font(Theme::TextStyle::body), Theme::Label::primary, this);
    m_layout->addWidget(label, row, 0, Qt::AlignVCenter | Qt::AlignLeft);
    m_layout->addWidget(field, row, 1, Qt::AlignVCenter | Qt::AlignRight);
    m_layout->setRowMinimumHeight(row, rowHeight);
    m_titles.append(label);
    return label;
}

void GroupedFormBox::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel outline on whole pixels, inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Theme::label(Theme::Label::quaternary, dark), 1));
    painter.setBrush(Theme::material::groupedFormFill(dark));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);

    // Separators are drawn without antialiasing, so they stay one crisp pixel wide.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Theme::label(Theme::Label::quaternary, dark), 1));
    // Starting at row 1 puts a line above every row except the first: three rows give two lines,
    // at the tops of rows 1 and 2.
    for (int row = 1; row < m_titles.size(); ++row) {
        const int y = m_layout->cellRect(row, 0).top();
        painter.drawLine(horizontalInset, y, width() - horizontalInset, y);
    }
}
