#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;
class WatchlistStore;

/// Interim content of the popup and the main window: the watchlist's names with their latest
/// prices and the status text, redrawn whenever the store changes.
class WatchlistPlaceholderView final : public QWidget
{
    Q_OBJECT

public:
    explicit WatchlistPlaceholderView(WatchlistStore &store, QWidget *parent = nullptr);

    /// The rows as shown, one "name price" text per stock in display order.
    QStringList rowTexts() const;

private:
    void rebuild();

    QPointer<WatchlistStore> m_store;
    QVBoxLayout *m_rows;
    QLabel *m_status;
    QList<QLabel *> m_rowLabels;
};
