#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>

class StockAlertEditorView;
class StockAlertStore;
class WatchlistStore;
class QWidget;

/// Opens the alert editor over the main window, for the detail page's bell and the alert
/// centre's edit buttons. The editor belongs to the window, not to the page that asked for it,
/// so a page rebuilt or removed while a save runs leaves the sheet and its save alone. One
/// editor at a time; it is deleted once it has closed.
class StockAlertEditorPresenter final : public QObject
{
    Q_OBJECT

public:
    /// The stores and the window must outlive the presenter.
    StockAlertEditorPresenter(WatchlistStore &store, StockAlertStore &alerts, QWidget *window,
                              QObject *parent = nullptr);

    /// The presenter of the window that holds `widget`, made on first use as a child of that
    /// window: every page of the window opens its editors through the same one.
    static StockAlertEditorPresenter &forWindow(QWidget *widget, WatchlistStore &store, StockAlertStore &alerts);

    /// Opens the editor to create a rule for the stock; none when the stock is not watched.
    StockAlertEditorView *openNewRule(const QUuid &stockID);
    /// Opens the editor for the rule; none when the rule or its stock is gone.
    StockAlertEditorView *openRule(const QUuid &ruleID);

    /// The open editor, if any.
    StockAlertEditorView *editor() const;

Q_SIGNALS:
    /// After an editor has opened, and after it has closed.
    void editorChanged();

private:
    StockAlertEditorView *present(StockAlertEditorView *editor);

    WatchlistStore &m_store;
    StockAlertStore &m_alerts;
    QPointer<QWidget> m_window;
    QPointer<StockAlertEditorView> m_editor;
};
