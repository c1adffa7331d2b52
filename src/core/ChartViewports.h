#pragma once

#include "core/ChartKeys.h"
#include "core/ChartViewport.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

/// A stock's intraday series as a refresh replaced it, for the window that follows it.
struct IntradaySeriesChange
{
    QUuid stockID;
    /// The trading date in digits only.
    QString tradingDay;
    /// The points of the series it replaced on the same day; 0 for none or another day.
    qint64 oldCount = 0;
    bool sameDay = false;
    qint64 newCount = 0;
};

/// The windows the charts show, per stock and trading day or K-line period. Their own object,
/// so that moving a chart tells only the chart: views of the watchlist never hear of it. The
/// watchlist store keeps them in step with its series. Main thread only.
class ChartViewports final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    const QHash<IntradayViewportKey, ChartViewport> &intradayViewports() const { return m_intraday; }
    const QHash<KLineViewportKey, ChartViewport> &kLineViewports() const { return m_kLine; }

    /// The stored window, or the whole day, fitted to `count` points. Stores nothing.
    ChartViewport intradayViewport(const IntradayViewportKey &key, qint64 count) const;
    void setIntradayViewport(const ChartViewport &viewport, const IntradayViewportKey &key, qint64 count);
    /// The stored window, or the latest 80 candles, fitted to `count` candles. Stores nothing.
    ChartViewport kLineViewport(const KLineViewportKey &key, qint64 count) const;
    void setKLineViewport(const ChartViewport &viewport, const KLineViewportKey &key, qint64 count);

    /// Each stock's window follows its new series; other days' windows of the stock go.
    /// Announces once.
    void followIntradaySeries(const QList<IntradaySeriesChange> &changes);
    /// A stored window is fitted to the newly loaded candles.
    void followKLineSeries(const KLineViewportKey &key, qint64 count);
    /// Forgets every window of the stock.
    void removeStock(const QUuid &stockID);

Q_SIGNALS:
    void intradayViewportsChanged();
    void kLineViewportsChanged();

private:
    QHash<IntradayViewportKey, ChartViewport> m_intraday;
    QHash<KLineViewportKey, ChartViewport> m_kLine;
};
