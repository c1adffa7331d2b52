/*
 * Builds the chart card as one column: the title and subtitle with the price range at the right,
 * the period picker, both charts stacked at a fixed height with only one of them visible, and a
 * three-part footer. The owner drives it. showChartOf swaps which chart is visible, and setTexts
 * pushes the caption strings, doing nothing when they equal the stored copy. The picker and charts
 * are reached through accessors, so their data and events pass through the owner rather than this
 * card.
 */
#include "StockChartCard.h"

#include "ChartPeriodPicker.h"
#include "IntradayDetailChart.h"
#include "KLineDetailChart.h"

#include "ui/Theme.h"
#include "ui/kit/KestrionLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Fixed pixel height given to both charts, so switching between them leaves the card's height
// unchanged.
constexpr int chartHeight = 190;
} // namespace

// Every child is parented to the card here, so the layouts below only place them, and Qt deletes
// them together with the card.
StockChartCard::StockChartCard(QWidget *parent)
    : QWidget(parent)
    , m_picker(new ChartPeriodPicker(this))
    , m_intradayChart(new IntradayDetailChart(this))
    , m_kLineChart(new KLineDetailChart(this))
    , m_title(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::headline), Theme::Label::primary, this))
    , m_subtitle(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary, this))
    , m_priceRange(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary, this))
    , m_rangeStart(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary, this))
    , m_rangeLatest(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary, this))
    , m_rangeEnd(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::metrics::cardMargins);
    layout->setSpacing(14);

    auto *titles = new QVBoxLayout;
    titles->setSpacing(3);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    // The stretch pushes the price range to the right edge, vertically centred against the
    // two-line title block.
    auto *titleRow = new QHBoxLayout;
    titleRow->addLayout(titles);
    titleRow->addStretch(1);
    titleRow->addWidget(m_priceRange, 0, Qt::AlignVCenter);
    layout->addLayout(titleRow);

    layout->addWidget(m_picker);
    // Both charts enter the layout once; switching periods only hides one of them, so the layout
    // never inserts or removes widgets.
    for (QWidget *chart : {static_cast<QWidget *>(m_intradayChart), static_cast<QWidget *>(m_kLineChart)}) {
        chart->setFixedHeight(chartHeight);
        layout->addWidget(chart);
    }
    // The intraday chart is the visible one at the start, until showChartOf is first called.
    m_kLineChart->hide();

    // The two equal stretches keep the latest value centred between the start on the left and the
    // end on the right.
    auto *footer = new QHBoxLayout;
    footer->addWidget(m_rangeStart);
    footer->addStretch(1);
    footer->addWidget(m_rangeLatest);
    footer->addStretch(1);
    footer->addWidget(m_rangeEnd);
    layout->addLayout(footer);
}

void StockChartCard::showChartOf(StockChartPeriod period)
{
    // Any period other than intraday selects the K-line chart.
    const bool intraday = period == StockChartPeriod::intraday;
    // Hide first, so that only one chart is ever laid out.
    (intraday ? static_cast<QWidget *>(m_kLineChart) : m_intradayChart)->hide();
    (intraday ? static_cast<QWidget *>(m_intradayChart) : m_kLineChart)->show();
}

void StockChartCard::setTexts(const ChartCardTexts &texts)
{
    // Equal texts return early, so repeated page updates with unchanged captions set no label
    // text.
    if (texts == m_texts)
        return;
    m_texts = texts;
    m_title->setText(texts.title);
    m_subtitle->setText(texts.subtitle);
    m_priceRange->setText(texts.priceRange);
    // An empty price range hides its label, so no blank slot is left beside the title row's
    // stretch.
    m_priceRange->setVisible(!texts.priceRange.isEmpty());
    m_rangeStart->setText(texts.rangeStart);
    m_rangeLatest->setText(texts.rangeLatest);
    m_rangeEnd->setText(texts.rangeEnd);
}
