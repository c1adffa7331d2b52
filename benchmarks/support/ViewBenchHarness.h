#pragma once

// What the view benchmarks share: an application that times a view's queued updates, and the
// open-then-refresh measure taken on a view over and over.

#include "BenchHarness.h"
#include "core/WatchlistStore.h"

#include <QApplication>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <utility>

namespace benchharness {

/// Adds up the time spent delivering queued calls to one object tree: a view's once-per-turn
/// update after the stores' signals.
class TimingApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    QPointer<QObject> watched;
    qint64 spentNs = 0;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (event->type() != QEvent::MetaCall || !watched || !isWithin(receiver))
            return QApplication::notify(receiver, event);
        QElapsedTimer timer;
        timer.start();
        const bool result = QApplication::notify(receiver, event);
        spentNs += timer.nsecsElapsed();
        return result;
    }

private:
    bool isWithin(const QObject *object) const
    {
        for (; object; object = object->parent()) {
            if (object == watched)
                return true;
        }
        return false;
    }
};

/// A store over `stocks` saved in `folder`, fed moving quotes and `minutes`, once refreshed.
inline std::unique_ptr<WatchlistStore> refreshedStore(const QString &folder, const QList<Stock> &stocks,
                                                      SettingsStore &settings, StockAlertEvaluating &alerts,
                                                      std::shared_ptr<StockIntradayProvider> minutes)
{
    const WatchlistPersistence file(folder);
    file.save(stocks);
    auto store = std::make_unique<WatchlistStore>(settings, alerts, std::make_shared<MovingQuotes>(),
                                                  std::move(minutes), std::make_shared<NoKLines>(), file);
    QCoro::waitFor(store->refresh());
    return store;
}

inline TimingApplication *timingApp()
{
    return static_cast<TimingApplication *>(QCoreApplication::instance());
}

/// Builds, shows and paints the view; returns the time that took.
template<typename Make>
double openOnce(Make make, std::unique_ptr<QWidget> &view)
{
    QElapsedTimer timer;
    timer.start();
    view.reset(make());
    view->resize(900, 760);
    view->show();
    QCoreApplication::processEvents();
    const QPixmap picture = view->grab();
    Q_UNUSED(picture);
    return elapsedMs(timer);
}

/// Refreshes all quotes; returns the time the view spent catching up, and painting afterwards.
inline double refreshOnce(WatchlistStore &store, QWidget &view)
{
    timingApp()->watched = &view;
    timingApp()->spentNs = 0;
    QCoro::waitFor(store.refresh());
    QCoreApplication::processEvents();
    const double caughtUp = double(timingApp()->spentNs) / 1e6;
    timingApp()->watched = nullptr;
    QElapsedTimer timer;
    timer.start();
    const QPixmap picture = view.grab();
    Q_UNUSED(picture);
    return caughtUp + elapsedMs(timer);
}

/// The medians of `runs` opens of a fresh view and of the refresh that follows each.
template<typename Make>
std::pair<double, double> measureOpenAndRefresh(WatchlistStore &store, int runs, Make make)
{
    std::vector<double> opens;
    std::vector<double> refreshes;
    for (int i = 0; i < runs; ++i) {
        std::unique_ptr<QWidget> view;
        opens.push_back(openOnce(make, view));
        refreshes.push_back(refreshOnce(store, *view));
    }
    return {median(opens), median(refreshes)};
}

} // namespace benchharness
