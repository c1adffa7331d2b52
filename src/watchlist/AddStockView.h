#pragma once

#include "SearchDebounce.h"

#include "marketdata/http/HttpTimers.h"

#include <QDialog>

#include <memory>

class AddStockResultList;
class AddStockSearchBox;
class AddStockSheetModel;
class PlainSymbolButton;
class ProminentButton;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class StockQuoteProvider;
class SymbolLabel;
class StockSearchService;
class KestrionLabel;
class WatchlistStore;

/// The add-stock sheet: a frameless, window-modal 560 × 480 dialog over the main window. The
/// user types a Chinese name, pinyin initials or a code; a debounced search lists up to twelve
/// matches with the first selected; Add (or Return) adds the selected match, or else the typed
/// text as a code, and a successful add closes the sheet. Up and Down move the selection,
/// Escape closes. However it closes, nothing is added after that. Each sheet is built afresh,
/// empty, with the search field focused.
class AddStockView final : public QDialog
{
    Q_OBJECT

public:
    static constexpr QSize sheetSize{560, 480};

    /// The store and the services must outlive the sheet; `quoteProvider` checks a typed code,
    /// on a deadline timed by `checkTimers`.
    AddStockView(WatchlistStore &store, StockSearchService &searchService, StockQuoteProvider &quoteProvider,
                 QWidget *parent = nullptr,
                 std::unique_ptr<SearchDebounce> debounce = std::make_unique<TimerSearchDebounce>(),
                 std::shared_ptr<HttpTimers> checkTimers = HttpTimers::system());
    ~AddStockView() override;

    AddStockSheetModel &model() const { return *m_model; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildHeader();
    QWidget *buildResultsArea();
    QWidget *buildFooter();
    void sync();
    void focusSearchField();
    void scrollSelectionIntoView();

    AddStockSheetModel *m_model;
    AddStockSearchBox *m_searchBox = nullptr;
    QStackedWidget *m_resultsArea = nullptr;
    QWidget *m_promptFace = nullptr;
    QWidget *m_errorFace = nullptr;
    SymbolLabel *m_errorSymbol = nullptr;
    KestrionLabel *m_errorText = nullptr;
    QWidget *m_noMatchFace = nullptr;
    QScrollArea *m_resultScroller = nullptr;
    AddStockResultList *m_resultList = nullptr;
    PlainSymbolButton *m_closeButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    ProminentButton *m_addButton = nullptr;
    bool m_dismissed = false;
};
