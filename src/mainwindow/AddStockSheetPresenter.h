#pragma once

#include "SectionPanes.h"

#include <QDialog>
#include <QObject>
#include <QPointer>

class CoalescedCall;

/// Shows the add-stock sheet while the navigation asks for it (isShowingAddStock), window-modal over
/// the main window, and clears the request when the sheet closes. A request waits while the
/// window is hidden or another modal dialog is open, and is shown once both have passed; a
/// request that can never be shown (no sheet to build) is cleared, so the flag never stays set
/// with no sheet on screen.
class AddStockSheetPresenter final : public QObject
{
    Q_OBJECT

public:
    /// `host` is the main window's view; the sheet opens over its window.
    AddStockSheetPresenter(QWidget *host, PaneContext context, SheetFactory factory);

    /// The sheet on screen, if any.
    QDialog *sheet() const { return m_sheet; }

Q_SIGNALS:
    void sheetShown(QDialog *sheet);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void present();
    void sheetFinished();
    void waitFor(QWidget *blocker);

    QPointer<QWidget> m_host;
    PaneContext m_context;
    SheetFactory m_factory;
    QPointer<QDialog> m_sheet;
    /// The window or dialog the request is waiting on.
    QPointer<QWidget> m_watched;
    CoalescedCall *m_updateLater;
};
