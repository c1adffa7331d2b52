#pragma once

#include "ChartCardTexts.h"

#include "marketdata/records/StockChartPeriod.h"

#include <QWidget>

class ChartPeriodPicker;
class IntradayDetailChart;
class KLineDetailChart;
class KestrionLabel;

/// The chart card's content: title and subtitle with the visible price range beside them, the
/// period picker, the chart of the period (190 high) and the footer with the window's start,
/// latest value and end. The page fills it; the card only lays it out.
class StockChartCard final : public QWidget
{
    Q_OBJECT

public:
    explicit StockChartCard(QWidget *parent = nullptr);

    ChartPeriodPicker *picker() const { return m_picker; }
    IntradayDetailChart *intradayChart() const { return m_intradayChart; }
    KLineDetailChart *kLineChart() const { return m_kLineChart; }

    /// Shows the intraday chart for `intraday`, the K-line chart otherwise.
    void showChartOf(StockChartPeriod period);
    void setTexts(const ChartCardTexts &texts);
    const ChartCardTexts &texts() const { return m_texts; }

private:
    ChartPeriodPicker *m_picker;
    IntradayDetailChart *m_intradayChart;
    KLineDetailChart *m_kLineChart;
    KestrionLabel *m_title;
    KestrionLabel *m_subtitle;
    KestrionLabel *m_priceRange;
    KestrionLabel *m_rangeStart;
    KestrionLabel *m_rangeLatest;
    KestrionLabel *m_rangeEnd;
    ChartCardTexts m_texts;
};
