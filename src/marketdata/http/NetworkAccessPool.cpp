#include "NetworkAccessPool.h"

#include <algorithm>

NetworkAccessPool::NetworkAccessPool(int size, QObject *parent)
    : QObject(parent)
{
    for (int i = 0; i < std::max(size, 1); ++i)
        m_managers.push_back(new QNetworkAccessManager(this));
}

QNetworkAccessManager *NetworkAccessPool::next()
{
    QNetworkAccessManager *manager = m_managers[m_next];
    m_next = (m_next + 1) % m_managers.size();
    return manager;
}
