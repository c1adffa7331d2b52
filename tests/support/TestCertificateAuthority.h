#pragma once

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>
#include <QTemporaryDir>

/// A certificate authority made for one test run (keys and certificates are written by the
/// openssl tool into a temporary folder and gone with it), and the server certificates a test
/// presents with it. Nothing here touches the system's trust store: a client trusts the
/// authority only through clientConfiguration().
class TestCertificateAuthority final
{
public:
    enum class ServerCertificate {
        /// Issued by the authority for 127.0.0.1 and localhost, valid now.
        trusted,
        /// Signed by its own key, for 127.0.0.1 and localhost, valid now.
        selfSigned,
        /// Issued by the authority for 127.0.0.1 and localhost, valid only in early 2020.
        expired,
        /// Issued by the authority, valid now, for elsewhere.invalid only.
        otherHost,
    };

    /// Makes the authority and every server certificate; qFatal()s when openssl fails.
    TestCertificateAuthority();

    QSslCertificate authority() const { return m_authority; }
    /// A server's configuration presenting that certificate.
    QSslConfiguration serverConfiguration(ServerCertificate certificate) const;
    /// The default client configuration with the authority as its only trusted root.
    QSslConfiguration clientConfiguration() const;

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }
    void openssl(const QStringList &arguments) const;
    /// A certificate for the host, signed by the authority with a section's extensions.
    void issue(const QString &name, const QString &host, const QString &extensions, const QString &startDate,
               const QString &endDate) const;

    QTemporaryDir m_dir;
    QSslCertificate m_authority;
    QSslKey m_serverKey;
};
