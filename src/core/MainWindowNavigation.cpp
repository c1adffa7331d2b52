/*
 * Each setter stores the new value and then emits its signal unconditionally, so listeners hear a
 * repeated value too. showMainWindow forwards only when a presenter has been set; otherwise the
 * request is dropped.
 */
#include "MainWindowNavigation.h"

#include "MainWindowPresenter.h"

void MainWindowNavigation::showMainWindow()
{
    if (m_presenter)
        m_presenter->showMainWindow();
}

void MainWindowNavigation::setShowingAddStock(bool showing)
{
    m_isShowingAddStock = showing;
    Q_EMIT isShowingAddStockChanged();
}

void MainWindowNavigation::setMainSection(MainSection section)
{
    m_mainSection = section;
    Q_EMIT mainSectionChanged();
}

void MainWindowNavigation::setSelectedStockID(const std::optional<QUuid> &stockID)
{
    m_selectedStockID = stockID;
    Q_EMIT selectedStockIDChanged();
}

void MainWindowNavigation::setSelectedChartPeriod(StockChartPeriod period)
{
    m_selectedChartPeriod = period;
    Q_EMIT selectedChartPeriodChanged();
}
