/*
 * Shows a bold title, one label per watchlist stock with its name and latest price, and the
 * store's error message below them. The constructor builds the fixed parts and connects the
 * store's changed signal to rebuild(). rebuild() reuses the existing labels, adds or deletes only
 * the difference and rewrites every text. rowTexts() reads the labels back in the same order.
 */
#include "WatchlistPlaceholderView.h"

#include "core/QuoteTexts.h"
#include "core/WatchlistStore.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

WatchlistPlaceholderView::WatchlistPlaceholderView(WatchlistStore &store, QWidget *parent)
    : QWidget(parent)
    , m_store(&store)
    , m_rows(new QVBoxLayout)
    , m_status(new QLabel(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    auto *title = new QLabel(QStringLiteral("Kestrion"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    title->setFont(titleFont);
    layout->addWidget(title);
    layout->addLayout(m_rows);
    m_status->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(m_status);
    setMinimumWidth(260);

    connect(&store, &WatchlistStore::changed, this, &WatchlistPlaceholderView::rebuild);
    rebuild();
}

QStringList WatchlistPlaceholderView::rowTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_rowLabels)
        texts.append(label->text());
    return texts;
}

void WatchlistPlaceholderView::rebuild()
{
    // m_store is a QPointer, so once the store is destroyed a late call does nothing and the rows
    // keep their last texts.
    if (!m_store)
        return;
    QList<Stock> stocks = m_store->stocks();
    // stable_sort keeps stocks with equal sortIndex in the store's order.
    std::stable_sort(stocks.begin(), stocks.end(),
                     [](const Stock &a, const Stock &b) { return a.sortIndex < b.sortIndex; });

    // Surplus labels go from the end, so label i always shows the i-th sorted stock; e.g. 5 labels
    // and 3 stocks delete labels 4 and 3.
    while (m_rowLabels.size() > stocks.size())
        delete m_rowLabels.takeLast();
    while (m_rowLabels.size() < stocks.size()) {
        auto *label = new QLabel(this);
        m_rows->addWidget(label);
        m_rowLabels.append(label);
    }
    for (qsizetype i = 0; i < stocks.size(); ++i) {
        const auto quote = m_store->quotes().constFind(stocks[i].id);
        // A stock with no quote in the store passes nullopt, so priceText decides what its row
        // shows.
        const QString price =
            quotetexts::priceText(quote != m_store->quotes().constEnd() ? std::optional(quote->price) : std::nullopt);
        m_rowLabels[i]->setText(stocks[i].name + QStringLiteral("  ") + price);
    }
    m_status->setText(m_store->errorMessage().value_or(QString()));
    // The status line takes no space when the store reports no error or an empty one.
    m_status->setVisible(!m_status->text().isEmpty());
}
