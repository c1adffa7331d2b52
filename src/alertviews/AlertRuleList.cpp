/*
 * Lays out the rules as a virtual list. m_contents holds every rule in order, and m_indexes maps
 * each rule id to its place. Only rules inside the window's visible part of the list, one slot
 * either side, the focused rule and a rule being revealed get a StockAlertRuleRow in m_shown; rows
 * that leave go to m_spare for reuse. Each slot is one row plus a one-pixel divider, so positions
 * and indexes convert by division. placeRows reruns whenever the list or a watched ancestor moves,
 * resizes or shows, and that is how scrolling reaches it. Focus is routed through focusInEvent,
 * focusNextPrevChild and the key filter on each row's controls, with m_leaving stopping
 * focusInEvent from pulling the focus back in while the list parks or passes it on.
 */
#include "AlertRuleList.h"

#include "AlertRowIconButton.h"
#include "AlertRuleListAccessibility.h"

#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionCardDivider.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

AlertRuleList::AlertRuleList(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Tab lands on the list, which hands the focus to the first or last control in view.
    setFocusPolicy(Qt::TabFocus);
    // Every row is alike: the first one made gives the height of all.
    StockAlertRuleRow *first = makeRow();
    // The height is measured once, as the larger of minimumHeight and the probe row's hint; every
    // slot is then this plus dividerHeight.
    m_rowHeight = std::max(StockAlertRuleRow::minimumHeight, first->sizeHint().height());
    m_rowMinimumWidth = first->minimumSizeHint().width();
    // The probe row becomes the first spare, so the first placeRows reuses it instead of making
    // another.
    m_spare.append(first);
    // Installs the accessibility factory that gives the list its per-rule tree.
    alertrulelistaccessibility::install();
    // After the widget's own focus event, which names a widget outside the tree that is read.
    m_focusFollower = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Any focus change landing inside the list is announced from the list's accessible tree,
        // so the control is named rather than the row widget.
        if (now && isAncestorOf(now))
            alertrulelistaccessibility::announceFocus(this);
    });
}

AlertRuleList::~AlertRuleList()
{
    // The rows go after the list's own members: focus moving while they go must not reach them.
    disconnect(m_focusFollower);
}

QList<StockAlertRuleRow *> AlertRuleList::rows() const
{
    // m_shown is a hash with no order, so the rows are sorted by their rule's place: rows shown
    // for places 7, 5 and 6 come back as 5, 6, 7.
    QList<std::pair<qsizetype, StockAlertRuleRow *>> placed;
    for (auto row = m_shown.cbegin(); row != m_shown.cend(); ++row)
        placed.append({indexOf(row.key()), row.value()});
    std::sort(placed.begin(), placed.end());
    QList<StockAlertRuleRow *> ordered;
    for (const auto &[index, row] : placed)
        ordered.append(row);
    return ordered;
}

void AlertRuleList::showRules(const QList<StockAlertRuleRow::Content> &contents)
{
    // The old count decides below whether the list's height, and with it the layout, has changed.
    const qsizetype previousCount = m_contents.size();
    // A rule deleted from the keyboard hands the focus to the rule that takes its place.
    qsizetype focusIndex = -1;
    qsizetype focusColumn = 0;
    // Before the contents change, the focused row's place and column are recorded while its rule
    // can still be found.
    if (StockAlertRuleRow *focused = focusedRow()) {
        const QUuid &focusedID = focused->content().rule.id;
        const bool stays =
            std::any_of(contents.cbegin(), contents.cend(),
                        [&](const StockAlertRuleRow::Content &content) { return content.rule.id == focusedID; });
        if (!stays) {
            focusIndex = indexOf(focusedID);
            // indexOf gives -1 when the focus is inside the row but not on one of its keyboard
            // controls; that case falls back to the first control.
            focusColumn = std::max<qsizetype>(0, focused->keyboardControls().indexOf(QApplication::focusWidget()));
            // Held by the list meanwhile, so that hiding the row moves it nowhere else.
            m_leaving = true;
            setFocus(Qt::OtherFocusReason);
            m_leaving = false;
        }
    }
    // The id-to-place hash is rebuilt only when ids or their order changed; a change that only
    // updates values, such as a quote, keeps it.
    bool sameOrder = contents.size() == m_contents.size();
    for (qsizetype index = 0; sameOrder && index < contents.size(); ++index)
        sameOrder = contents.at(index).rule.id == m_contents.at(index).rule.id;
    m_contents = contents;
    if (!sameOrder) {
        m_indexes.clear();
        m_indexes.reserve(m_contents.size());
        for (qsizetype index = 0; index < m_contents.size(); ++index)
            m_indexes.insert(m_contents.at(index).rule.id, index);
    }

    // Only the rows on screen follow, and only where something they show changed.
    for (auto shown = m_shown.begin(); shown != m_shown.end();) {
        const qsizetype index = indexOf(shown.key());
        // A negative place means the rule is gone: its row is hidden and returned to the pool.
        if (index < 0) {
            shown.value()->hide();
            m_spare.append(shown.value());
            shown = m_shown.erase(shown);
            continue;
        }
        // Rows are updated only where their content differs, which keeps a quote refresh from
        // re-laying unchanged rows.
        if (!(shown.value()->content() == m_contents.at(index)))
            shown.value()->setContent(m_contents.at(index));
        ++shown;
    }
    // The height depends only on the count, so geometry is recomputed only when the count changes;
    // update repaints the dividers.
    if (m_contents.size() != previousCount) {
        updateGeometry();
        update();
    }
    placeRows();
    // The focus goes to the same place, clamped to the new end: deleting the last of five rules
    // (place 4) moves the focus to place 3, in the same column.
    if (focusIndex >= 0 && !m_contents.isEmpty())
        focusControl(std::min(focusIndex, m_contents.size() - 1), focusColumn, Qt::TabFocusReason);
}

QRect AlertRuleList::rowRect(qsizetype index) const
{
    // Example: with a row height of 56 the slot is 57, so the rule at place 3 starts at y 171.
    return QRect(0, int(index) * slotHeight(), width(), m_rowHeight);
}

QSize AlertRuleList::sizeHint() const
{
    const int count = int(m_contents.size());
    // All slots less the divider after the last row: three rules with a slot of 57 give 170.
    return QSize(m_rowMinimumWidth, count == 0 ? 0 : count * slotHeight() - dividerHeight);
}

QSize AlertRuleList::minimumSizeHint() const
{
    return sizeHint();
}

StockAlertRuleRow *AlertRuleList::revealRow(qsizetype index)
{
    if (index < 0 || index >= m_contents.size())
        return nullptr;
    const QRect target = rowRect(index);
    // The first scroll area up the chain whose content holds this list is scrolled so the row's
    // centre is shown with half a row plus the divider above and below it, which brings the whole
    // row into view.
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(ancestor);
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = mapTo(scroll->widget(), target.center());
        scroll->ensureVisible(centre.x(), centre.y(), 0, target.height() / 2 + dividerHeight);
        break;
    }
    // Shown also where the window is too small to take it in.
    m_revealing = m_contents.at(index).rule.id;
    placeRows();
    StockAlertRuleRow *row = m_shown.value(m_revealing);
    // m_revealing is cleared at once, so the revealed rule is kept only by this placeRows and may
    // be dropped at the next one unless it then has the focus or is in view.
    m_revealing = QUuid();
    return row;
}

bool AlertRuleList::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        // On reparenting, the watched ancestor chain is no longer the right one: the filters are
        // removed here and showEvent installs them on the new chain.
        for (const QPointer<QWidget> &ancestor : std::as_const(m_watched)) {
            if (ancestor)
                ancestor->removeEventFilter(this);
        }
        m_watched.clear();
    }
    return QWidget::event(event);
}

bool AlertRuleList::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // This filter also sees the rows' controls, so only events of watched ancestors re-place
        // the rows.
        if (m_watched.contains(qobject_cast<QWidget *>(watched)))
            placeRows();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only key presses on the rows' controls count. Up and Down without modifiers move to the
        // same column of the neighbouring rule; at either end the key is still consumed, so it
        // never reaches the control.
        if (m_watched.contains(qobject_cast<QWidget *>(watched))
            || (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down) || key->modifiers() != Qt::NoModifier)
            break;
        StockAlertRuleRow *row = focusedRow();
        if (!row)
            break;
        const qsizetype column = row->keyboardControls().indexOf(QApplication::focusWidget());
        const qsizetype target = indexOf(row->content().rule.id) + (key->key() == Qt::Key_Down ? 1 : -1);
        if (target >= 0 && target < m_contents.size())
            focusControl(target, std::max<qsizetype>(column, 0), Qt::TabFocusReason);
        return true;
    }
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

void AlertRuleList::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The list took the focus only to hold it or to pass it on, so it must not send it back into a
    // row.
    if (m_leaving)
        return;
    const bool backwards = event->reason() == Qt::BacktabFocusReason;
    // An empty list passes the focus straight on in the direction of travel.
    if (m_contents.isEmpty()) {
        leaveList(!backwards);
        return;
    }
    // The first or last rule in view, where Tab or Backtab enters.
    const QRect area = shownArea();
    const qsizetype last = m_contents.size() - 1;
    qsizetype index = backwards ? last : 0;
    if (!area.isEmpty())
        index = std::clamp<qsizetype>((backwards ? area.bottom() : area.top()) / slotHeight(), 0, last);
    focusControl(index, backwards ? -1 : 0, backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
}

bool AlertRuleList::focusNextPrevChild(bool next)
{
    StockAlertRuleRow *row = focusedRow();
    if (!row)
        return QWidget::focusNextPrevChild(next);
    const Qt::FocusReason reason = next ? Qt::TabFocusReason : Qt::BacktabFocusReason;
    const QList<QWidget *> controls = row->keyboardControls();
    const qsizetype column = controls.indexOf(QApplication::focusWidget());
    const qsizetype index = indexOf(row->content().rule.id);
    // Tab moves along the row's controls first, then to the first control of the next rule;
    // Backtab goes to the last control of the previous rule. Past either end of the list the focus
    // leaves it.
    if (next && column + 1 < controls.size())
        return focusControl(index, column + 1, reason);
    if (!next && column > 0)
        return focusControl(index, column - 1, reason);
    const qsizetype target = index + (next ? 1 : -1);
    if (target < 0 || target >= m_contents.size())
        return leaveList(next);
    return focusControl(target, next ? 0 : -1, reason);
}

void AlertRuleList::paintEvent(QPaintEvent *event)
{
    const qsizetype count = m_contents.size();
    // With fewer than two rules there is no divider to draw.
    if (count < 2)
        return;
    QPainter painter(this);
    const bool dark = Theme::isDark(this);
    const QRect dirty = event->rect();
    // Only dividers whose slot meets the dirty area are painted. Divider i sits under row i at
    // index × slot + rowHeight, so the last row has none and both ends are clamped to count − 2.
    const qsizetype first = std::clamp<qsizetype>(dirty.top() / slotHeight(), 0, count - 2);
    const qsizetype last = std::clamp<qsizetype>(dirty.bottom() / slotHeight(), 0, count - 2);
    for (qsizetype index = first; index <= last; ++index) {
        const int y = int(index) * slotHeight() + m_rowHeight;
        KestrionCardDivider::paint(painter, QRect(dividerIndent, y, width() - dividerIndent, dividerHeight), dark);
    }
}

void AlertRuleList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeRows();
}

void AlertRuleList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The ancestor chain is watched from each show, because reparenting clears it.
    watchAncestors();
    placeRows();
}

StockAlertRuleRow *AlertRuleList::makeRow()
{
    // New rows start hidden with empty content until placeRows gives them a rule and a place.
    auto *row = new StockAlertRuleRow(StockAlertRuleRow::Content{}, this);
    row->hide();
    // The row's current rule: rows are reused for other rules as the list scrolls.
    connect(row, &StockAlertRuleRow::toggleRequested, this,
            [this, row](bool enabled) { Q_EMIT toggleRequested(row->content().rule, enabled); });
    connect(row, &StockAlertRuleRow::editRequested, this, [this, row] { Q_EMIT editRequested(row->content().rule); });
    connect(row, &StockAlertRuleRow::deleteRequested, this,
            [this, row] { Q_EMIT deleteRequested(row->content().rule); });
    for (QWidget *control : {static_cast<QWidget *>(row->enabledSwitch()), static_cast<QWidget *>(row->editButton()),
                             static_cast<QWidget *>(row->deleteButton())})
        control->installEventFilter(this);
    return row;
}

void AlertRuleList::placeRows()
{
    // A hidden list places nothing; showEvent places the rows once it appears.
    if (!isVisible())
        return;
    const qsizetype count = m_contents.size();
    qsizetype first = 0;
    qsizetype last = -1;
    const QRect area = shownArea();
    if (!area.isEmpty() && count > 0) {
        // One row more on each side: a short scroll or an arrow key finds its row ready.
        first = std::clamp<qsizetype>((area.top() - slotHeight()) / slotHeight(), 0, count - 1);
        last = std::clamp<qsizetype>((area.bottom() + slotHeight()) / slotHeight(), 0, count - 1);
    }
    QList<qsizetype> wanted;
    for (qsizetype index = first; index <= last; ++index)
        wanted.append(index);
    StockAlertRuleRow *focused = focusedRow();
    // The focused rule and the rule being revealed are added even outside the window, so hiding
    // their row never drops the focus or the reveal.
    for (const QUuid &kept : {focused ? focused->content().rule.id : QUuid(), m_revealing}) {
        const qsizetype index = kept.isNull() ? -1 : indexOf(kept);
        if (index >= 0 && (index < first || index > last))
            wanted.append(index);
    }

    // Unwanted rows are released before new ones are taken, so the pool can serve this same pass.
    for (auto shown = m_shown.begin(); shown != m_shown.end();) {
        if (wanted.contains(indexOf(shown.key()))) {
            ++shown;
            continue;
        }
        shown.value()->hide();
        m_spare.append(shown.value());
        shown = m_shown.erase(shown);
    }
    for (const qsizetype index : std::as_const(wanted)) {
        const StockAlertRuleRow::Content &content = m_contents.at(index);
        StockAlertRuleRow *row = m_shown.value(content.rule.id);
        if (!row) {
            // A spare row is reused when there is one; otherwise a new one is made, so the pool
            // grows only to the most rows ever shown at once.
            row = m_spare.isEmpty() ? makeRow() : m_spare.takeLast();
            row->setContent(content);
            m_shown.insert(content.rule.id, row);
        }
        // The geometry is set on every pass because a kept rule's place may have changed.
        row->setGeometry(rowRect(index));
        if (row->isHidden())
            row->show();
    }
}

QRect AlertRuleList::shownArea() const
{
    // The list's rectangle is clipped by each ancestor's rectangle, translated into the list's
    // coordinates, up to the window; a list scrolled fully out of view gives an empty area.
    QRect area = rect();
    QPoint origin; // The list's origin in the coordinates of `widget`.
    for (const QWidget *widget = this; !widget->isWindow() && widget->parentWidget();) {
        origin += widget->pos();
        widget = widget->parentWidget();
        area &= widget->rect().translated(-origin);
    }
    return area;
}

void AlertRuleList::watchAncestors()
{
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (!m_watched.contains(ancestor)) {
            ancestor->installEventFilter(this);
            m_watched.append(ancestor);
        }
        // Watching stops at the window: nothing above it moves the list within the window.
        if (ancestor->isWindow())
            break;
    }
}

StockAlertRuleRow *AlertRuleList::focusedRow() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus || !isAncestorOf(focus))
        return nullptr;
    // Walking up from the focus widget stops at the list's direct child, which is the row.
    for (QWidget *widget = focus; widget && widget != this; widget = widget->parentWidget()) {
        if (widget->parentWidget() == this)
            return qobject_cast<StockAlertRuleRow *>(widget);
    }
    return nullptr;
}

bool AlertRuleList::focusControl(qsizetype index, qsizetype column, Qt::FocusReason reason)
{
    StockAlertRuleRow *row = revealRow(index);
    if (!row)
        return false;
    const QList<QWidget *> controls = row->keyboardControls();
    // A column of -1 picks the last control, and a column beyond the row is clamped to the last
    // one.
    const qsizetype at = column < 0 ? controls.size() - 1 : std::min(column, controls.size() - 1);
    controls.at(at)->setFocus(reason);
    return true;
}

bool AlertRuleList::leaveList(bool next)
{
    // From the list itself, the window's own order finds the widget before or after it.
    m_leaving = true;
    setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    const bool moved = QWidget::focusNextPrevChild(next);
    m_leaving = false;
    return moved;
}
