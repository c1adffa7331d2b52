#include "NetworkAccessPool.h"

#include <algorithm>

NetworkAccessPool::NetworkAccessPool(int size, QObject *parent)
    : QObject(parent)
    , m_managers(size_t(std::max(size, 1)), nullptr)
{
}

QNetworkAccessManager *NetworkAccessPool::next()
{
    // Each is made at its first request: start-up needs none of them.
    QNetworkAccessManager *&manager = m_managers[m_next];
    if (!manager)
        manager = new QNetworkAccessManager(this);
    m_next = (m_next + 1) % m_managers.size();
    return manager;
}
