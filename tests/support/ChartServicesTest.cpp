/*
 * Prepares the fixture server for the chart provider tests: resetServices clears its routes, its
 * recorded requests and both reply tables, then routes each service's path to a lookup in its own
 * table.
 */
#include "ChartServicesTest.h"

ChartServicesTest::ChartServicesTest(QString tencentPath, TencentKey tencentKey, QString eastMoneyPath)
    : m_tencentPath(std::move(tencentPath))
    , m_tencentKey(std::move(tencentKey))
    , m_eastMoneyPath(std::move(eastMoneyPath))
{
}

void ChartServicesTest::resetServices()
{
    m_server.clearRoutes();
    m_server.clearRequests();
    m_tencent.clear();
    m_eastMoney.clear();
    // The handlers read the tables when a request arrives, so replies added after this call are
    // the ones served; a key without a reply gets 404.
    m_server.setHandler(m_tencentPath, [this](const FixtureRequest &request) {
        return m_tencent.value(m_tencentKey(request), FixtureReply::withBody("unknown stock", 404));
    });
    m_server.setHandler(m_eastMoneyPath, [this](const FixtureRequest &request) {
        return m_eastMoney.value(request.queryValue(u"secid"), FixtureReply::withBody("unknown secid", 404));
    });
}

MarketDataEndpoints ChartServicesTest::endpoints() const
{
    const QString base = m_server.baseUrl();
    return {base, base, base, base, base, QString::fromLatin1(fixture::tencentReferer)};
}
