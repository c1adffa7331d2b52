#pragma once

#include <QNetworkAccessManager>
#include <QObject>

#include <vector>

/// The program's shared HTTP session. Qt opens at most six HTTP/1.1 connections per host and
/// manager, which would serialise a refresh of many stocks into rounds of six; requests are
/// therefore spread over a few managers in turn, each with its own six connections.
class NetworkAccessPool final : public QObject
{
    Q_OBJECT

public:
    static constexpr int defaultSize = 10;
    /// Qt's limit of HTTP/1.1 connections per host and manager.
    static constexpr int connectionsPerManager = 6;

    explicit NetworkAccessPool(int size = defaultSize, QObject *parent = nullptr);

    /// The manager for the next request.
    QNetworkAccessManager *next();
    int size() const { return int(m_managers.size()); }
    /// How many requests to one host can be on the wire at once.
    int connectionCount() const { return size() * connectionsPerManager; }

private:
    std::vector<QNetworkAccessManager *> m_managers;
    size_t m_next = 0;
};
