/*
 * Keeps one alert editor per window. forWindow finds or makes the presenter as a direct child of
 * the window. openNewRule and openRule look up the stock, and the rule, in the stores and hand a
 * new editor to present. present rejects any editor still open, tracks the new one and signals
 * when an editor opens and when it closes. The window is the editor's parent, and the editor is
 * deleted after it finishes.
 */
#include "StockAlertEditorPresenter.h"

#include "StockAlertEditorView.h"

#include "alerts/StockAlertStore.h"
#include "core/WatchlistStore.h"

#include <QWidget>

namespace {
// Linear search by id; nullopt when the watchlist no longer holds the stock.
std::optional<Stock> watchedStock(const WatchlistStore &store, const QUuid &stockID)
{
    for (const Stock &stock : store.stocks()) {
        if (stock.id == stockID)
            return stock;
    }
    return std::nullopt;
}
} // namespace

StockAlertEditorPresenter::StockAlertEditorPresenter(WatchlistStore &store, StockAlertStore &alerts, QWidget *window,
                                                     QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_alerts(alerts)
    , m_window(window)
{
}

StockAlertEditorPresenter &StockAlertEditorPresenter::forWindow(QWidget *widget, WatchlistStore &store,
                                                                StockAlertStore &alerts)
{
    QWidget *window = widget->window();
    // Only direct children are searched, so a presenter deeper in the tree is never reused.
    auto *presenter = window->findChild<StockAlertEditorPresenter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!presenter)
        presenter = new StockAlertEditorPresenter(store, alerts, window, window);
    return *presenter;
}

StockAlertEditorView *StockAlertEditorPresenter::editor() const
{
    return m_editor;
}

StockAlertEditorView *StockAlertEditorPresenter::openNewRule(const QUuid &stockID)
{
    const std::optional<Stock> stock = watchedStock(m_store, stockID);
    if (!stock)
        return nullptr;
    return present(new StockAlertEditorView(m_store, m_alerts, *stock, std::nullopt, m_window));
}

StockAlertEditorView *StockAlertEditorPresenter::openRule(const QUuid &ruleID)
{
    // A ruleID that matches no stored rule falls through to nullptr.
    for (const StockAlertRule &rule : m_alerts.rules()) {
        if (rule.id != ruleID)
            continue;
        // A rule whose stock has gone has nothing to edit against.
        const std::optional<Stock> stock = watchedStock(m_store, rule.stockID);
        if (!stock)
            return nullptr;
        return present(new StockAlertEditorView(m_store, m_alerts, *stock, rule, m_window));
    }
    return nullptr;
}

StockAlertEditorView *StockAlertEditorPresenter::present(StockAlertEditorView *editor)
{
    // A new request replaces a sheet still open; a save that sheet started runs on regardless.
    if (m_editor)
        m_editor->reject();
    m_editor = editor;
    // Each finished editor is scheduled for deletion. Only the finish of the tracked editor clears
    // m_editor and signals, so a finish from any other editor leaves the tracked one alone.
    connect(editor, &QDialog::finished, this, [this, editor] {
        editor->deleteLater();
        if (m_editor == editor) {
            m_editor = nullptr;
            Q_EMIT editorChanged();
        }
    });
    // open() shows the dialog window-modal and returns at once, so present returns while the
    // editor is still open.
    editor->open();
    Q_EMIT editorChanged();
    return editor;
}
