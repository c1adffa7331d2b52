#pragma once

#include "KestrionSection.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

class WatchlistStore;

/// One row of the sidebar: the section's icon tile and title, on a light rounded highlight
/// while it is the current section. A click anywhere on the row selects it.
class KestrionSidebarRow final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int rowHeight = 36;

    explicit KestrionSidebarRow(KestrionSection section, QWidget *parent = nullptr);

    const KestrionSection &section() const { return m_section; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    KestrionSection m_section;
    bool m_selected = false;
    /// Focus that came from the keyboard shows a ring; focus a window hands out on showing does not.
    bool m_keyboardFocus = false;
};

/// The main window's left column (its width, 240, is set by the window): the logo tile and
/// name, one row per section, and the disclaimer at the foot. The current section is the
/// navigation's mainSection; a click writes it.
class KestrionSidebar final : public QWidget
{
    Q_OBJECT

public:
    explicit KestrionSidebar(WatchlistStore &store, QWidget *parent = nullptr);

    const QList<KestrionSidebarRow *> &rows() const { return m_rows; }
    /// The highlighted row, if any.
    KestrionSidebarRow *selectedRow() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showSelection();

    QPointer<WatchlistStore> m_store;
    QWidget *m_logo = nullptr;
    QList<KestrionSidebarRow *> m_rows;
};
