/*
 * Draws a row of period segments with a sliding selection tile, and reports the period a click or
 * arrow key asks for through periodClicked. The selection itself changes only when
 * setSelectedPeriod is called. The tile is drawn at m_position, measured in segments, which a
 * spring animation moves from its current place to the new index while the picker is visible.
 * Segments map to chartperiod::allCases() by index. The accessibility helpers are installed at
 * construction and told of selection changes and focus.
 */
#include "ChartPeriodPicker.h"

#include "ChartPeriodPickerAccessible.h"

#include "ui/Theme.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int segmentCount = 5;
constexpr double trackRadius = 9;
constexpr double selectionRadius = 7;
constexpr double selectionHeight = 27;
constexpr double selectionInset = 3;

int indexOf(StockChartPeriod period)
{
    // A period absent from allCases gives -1, which is raised to 0, so geometry and the tile fall
    // on the first segment.
    return std::max<int>(chartperiod::allCases().indexOf(period), 0);
}

} // namespace

ChartPeriodPicker::ChartPeriodPicker(QWidget *parent)
    : QWidget(parent)
{
    // A height of 33 leaves 3 px above and below the 27 px tile, the same as its side inset.
    setFixedHeight(33);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab reaches the picker, the arrow keys move the selection.
    setFocusPolicy(Qt::TabFocus);
    chartperiodpickeraccessible::install();
    // A quick spring with a little overshoot, as the tile settles on its segment.
    m_animation.setDuration(250);
    QEasingCurve spring(QEasingCurve::OutBack);
    spring.setOvershoot(0.8);
    m_animation.setEasingCurve(spring);
    // Each frame stores the fractional position and repaints; paintEvent draws the tile there.
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toDouble();
        update();
    });
}

void ChartPeriodPicker::setSelectedPeriod(StockChartPeriod period)
{
    if (period == m_selected)
        return;
    const int previous = indexOf(m_selected);
    m_selected = period;
    chartperiodpickeraccessible::selectionChanged(this, previous, indexOf(period));
    const double target = indexOf(period);
    // While hidden, the position is set directly, so the tile already sits on its segment when the
    // picker is next shown.
    if (isVisible()) {
        m_animation.stop();
        // Starting from the current position lets a new choice interrupt a running slide without a
        // jump.
        m_animation.setStartValue(m_position);
        m_animation.setEndValue(target);
        m_animation.start();
    } else {
        m_animation.stop();
        m_position = target;
    }
    update();
}

QRect ChartPeriodPicker::segmentRect(StockChartPeriod period) const
{
    const double segment = width() / double(segmentCount);
    const int index = indexOf(period);
    return QRectF(index * segment, 0, segment, height()).toAlignedRect();
}

void ChartPeriodPicker::mousePressEvent(QMouseEvent *event)
{
    // Accepting the press keeps the release on this widget, where a release outside the bounds
    // chooses nothing.
    event->accept();
}

void ChartPeriodPicker::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()) || width() <= 0)
        return;
    // At 400 px a segment is 80 wide, so x = 250 gives 3.1 and segment 3.
    const int index = std::clamp(int(event->position().x() / (width() / double(segmentCount))), 0, segmentCount - 1);
    Q_EMIT periodClicked(chartperiod::allCases().at(index));
}

void ChartPeriodPicker::keyPressEvent(QKeyEvent *event)
{
    int step = 0;
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Up)
        step = -1;
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Down)
        step = 1;
    if (step == 0 || event->modifiers() != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const int index = indexOf(m_selected) + step;
    // At either end the key is consumed but emits nothing, so the selection does not wrap.
    if (index >= 0 && index < segmentCount)
        Q_EMIT periodClicked(chartperiod::allCases().at(index));
}

void ChartPeriodPicker::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaint so the focus ring around the tile appears.
    update();
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(indexOf(m_selected));
    QAccessible::updateAccessibility(&focus);
}

void ChartPeriodPicker::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void ChartPeriodPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(this);
    const QColor primary = Theme::label(Theme::Label::primary, dark);
    const double w = width();
    const double segment = w / segmentCount;

    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(primary, 0.045));
    painter.drawRoundedRect(QRectF(rect()), trackRadius, trackRadius);

    // m_position may be fractional and, because of the OutBack overshoot, briefly past its target;
    // the width is floored at 0 for narrow pickers.
    const QRectF selection(m_position * segment + selectionInset, (height() - selectionHeight) / 2,
                           std::max(segment - 2 * selectionInset, 0.0), selectionHeight);
    painter.setBrush(Theme::withOpacity(primary, 0.1));
    painter.drawRoundedRect(selection, selectionRadius, selectionRadius);
    if (hasFocus()) {
        painter.setPen(QPen(Theme::accent(dark), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(selection.adjusted(-1, -1, 1, 1), selectionRadius + 1, selectionRadius + 1);
        painter.setPen(Qt::NoPen);
    }

    const QList<StockChartPeriod> periods = chartperiod::allCases();
    const QFont selectedFont = Theme::font(12, QFont::DemiBold);
    const QFont otherFont = Theme::font(12, QFont::Medium);
    const QColor secondary = Theme::label(Theme::Label::secondary, dark);
    // Labels switch to the new selection at once; only the tile animates.
    for (int i = 0; i < periods.size(); ++i) {
        const bool selected = periods.at(i) == m_selected;
        painter.setFont(selected ? selectedFont : otherFont);
        painter.setPen(selected ? primary : secondary);
        painter.drawText(QRectF(i * segment, 0, segment, height()), Qt::AlignCenter, chartperiod::title(periods.at(i)));
    }
}
