#pragma once

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSslConfiguration>

/// A network access manager whose every request carries one TLS configuration, such as one
/// that trusts a test's own certificate authority and nothing else. The configuration belongs
/// to this manager alone: the process default and the system's trust store stay as they are.
class TrustingNetworkAccessManager final : public QNetworkAccessManager
{
public:
    explicit TrustingNetworkAccessManager(QSslConfiguration configuration, QObject *parent = nullptr)
        : QNetworkAccessManager(parent)
        , m_configuration(std::move(configuration))
    {
    }

protected:
    QNetworkReply *createRequest(Operation operation, const QNetworkRequest &original, QIODevice *outgoingData) override
    {
        QNetworkRequest request(original);
        request.setSslConfiguration(m_configuration);
        return QNetworkAccessManager::createRequest(operation, request, outgoingData);
    }

private:
    QSslConfiguration m_configuration;
};
