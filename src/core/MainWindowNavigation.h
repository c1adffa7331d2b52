#pragma once

#include "marketdata/records/EnumCases.h"
#include "marketdata/records/StockChartPeriod.h"

#include <QObject>
#include <QUuid>

#include <optional>

class MainWindowPresenter;

/// The main window's sections, in sidebar order.
enum class MainSection { watchlist, display, alerts, data, about, help };

/// The raw text is the section's id, as the program names its sections to the outside.
template<>
struct EnumCaseTable<MainSection>
{
    static constexpr EnumCase<MainSection> cases[] = {
        {MainSection::watchlist, u"watchlist"}, {MainSection::display, u"display"}, {MainSection::alerts, u"alerts"},
        {MainSection::data, u"data"},           {MainSection::about, u"about"},     {MainSection::help, u"help"},
    };
};

using mainsection = RawValueEnum<MainSection>;

/// Where the main window is: its section, the stock whose page the stock list shows, the chart
/// period of that page and whether the add-stock sheet is asked for; and the one way to bring the
/// window forward. Its own object, so that moving about the window never wakes the popup. Every
/// write emits its property's signal, also when the value is unchanged. Main thread only.
class MainWindowNavigation final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// What brings the main window forward; not owned, and must outlive this or be removed.
    void setMainWindowPresenter(MainWindowPresenter *presenter) { m_presenter = presenter; }
    /// Brings the main window to the front, for every view that opens it.
    void showMainWindow();

    bool isShowingAddStock() const { return m_isShowingAddStock; }
    void setShowingAddStock(bool showing);
    /// The section the main window shows.
    MainSection mainSection() const { return m_mainSection; }
    void setMainSection(MainSection section);
    /// The stock whose detail page the stock list shows.
    std::optional<QUuid> selectedStockID() const { return m_selectedStockID; }
    void setSelectedStockID(const std::optional<QUuid> &stockID);
    StockChartPeriod selectedChartPeriod() const { return m_selectedChartPeriod; }
    void setSelectedChartPeriod(StockChartPeriod period);

Q_SIGNALS:
    void isShowingAddStockChanged();
    void mainSectionChanged();
    void selectedStockIDChanged();
    void selectedChartPeriodChanged();

private:
    MainWindowPresenter *m_presenter = nullptr;
    bool m_isShowingAddStock = false;
    MainSection m_mainSection = MainSection::watchlist;
    std::optional<QUuid> m_selectedStockID;
    StockChartPeriod m_selectedChartPeriod = StockChartPeriod::intraday;
};
