#pragma once

#include "KestrionSection.h"
#include "SectionPanes.h"

#include <QPointer>
#include <QWidget>

class CoalescedCall;

/// The main window's right side: the pane of the current section (the navigation's
/// mainSection) on its own backdrop. A pane is built when its section becomes current and lives
/// until another section does; writes of the same section leave it alone.
class SectionPaneHost final : public QWidget
{
    Q_OBJECT

public:
    SectionPaneHost(PaneContext context, SectionPanes panes, QWidget *parent = nullptr);

    const KestrionSection &section() const { return m_section; }
    QWidget *pane() const { return m_pane; }

Q_SIGNALS:
    /// A new pane has been put in place.
    void paneChanged(QWidget *pane);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void route();

    PaneContext m_context;
    SectionPanes m_panes;
    KestrionSection m_section;
    QPointer<QWidget> m_pane;
    CoalescedCall *m_routeLater;
};
