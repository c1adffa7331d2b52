#pragma once

// The tray controller of the tray tests over a store of their own. Header-only.

#include "tray/StatusBarController.h"
#include "tray/StatusItem.h"
#include "tray/StatusPopupWindow.h"

#include "core/WatchlistStoreHarness.h"
#include "support/StatusNotifierItemClient.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace trayfixture {

using namespace watchlisttest;

inline QList<Stock> twoStocks()
{
    return {makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0),
            makeStock(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 1)};
}

/// A tray controller over a store with two stocks whose sources answer at once, on a clock the
/// test moves. The popup's content is a plain widget of 300 × 400.
struct TrayFixture
{
    TrayFixture()
    {
        harness.answerEverythingAtOnce();
        harness.makeStore(twoStocks());
        controller = std::make_unique<StatusBarController>(
            *harness.store, harness.settings,
            [this](WatchlistStore &store, SettingsStore &, std::function<void()>) -> QWidget * {
                contentStore = &store;
                content = new QWidget;
                content->setFixedSize(300, 400);
                return content;
            });
        controller->setClock([this] { return now; });
    }

    ~TrayFixture() { controller.reset(); }

    qsizetype quoteFetches() const { return harness.quoteProvider->fetches.calls.size(); }
    StatusPopupWindow *popup() const { return controller->popup(); }

    StoreHarness harness;
    StatusItem statusItem;
    std::unique_ptr<StatusBarController> controller;
    std::unique_ptr<StatusNotifierItemClient> item;
    qint64 now = 100'000;
    QPointer<QWidget> content;
    WatchlistStore *contentStore = nullptr;
};

} // namespace trayfixture

using trayfixture::TrayFixture;
