/*
 * Builds a throwaway certificate authority by running the openssl tool in the temporary folder.
 * The constructor first writes the configuration, an empty index and a serial file. It then makes
 * the authority, one server key, three certificates the authority signs and one the key signs
 * itself, and loads the authority and key into Qt. Every run goes through openssl(), which sets
 * the working folder and OPENSSL_CONF, so every relative file name lands in that folder.
 */
#include "TestCertificateAuthority.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSslSocket>

namespace {

// One configuration for the authority's requests and for what it signs: the extensions of
// each certificate kind, and the bookkeeping `openssl ca` needs.
const char *const configuration = R"([ca]
default_ca = authority_ca

[authority_ca]
dir = .
database = $dir/index.txt
new_certs_dir = $dir
serial = $dir/serial
default_md = sha256
policy = any_name
unique_subject = no
copy_extensions = none

[any_name]
commonName = supplied

[req]
distinguished_name = name
prompt = no

[name]
CN = Kestrion Test Authority

[authority]
basicConstraints = critical, CA:TRUE
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash

[loopback]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1, DNS:localhost

[elsewhere]
basicConstraints = critical, CA:FALSE
keyUsage = critical, digitalSignature
extendedKeyUsage = serverAuth
subjectAltName = DNS:elsewhere.invalid
)";

// Appended to a req call so that it makes a fresh P-256 key alongside the certificate; -nodes
// leaves the key unencrypted, so openssl asks for no pass phrase.
const QStringList newKey{QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                         QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};

// Ends the run with qFatal instead of returning empty data, since every caller needs a file the
// constructor wrote.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

// These names must match the ones given to issue() and to the self-signed req call in the
// constructor.
QString certificateName(TestCertificateAuthority::ServerCertificate certificate)
{
    switch (certificate) {
    case TestCertificateAuthority::ServerCertificate::trusted: return QStringLiteral("trusted.pem");
    case TestCertificateAuthority::ServerCertificate::selfSigned: return QStringLiteral("self-signed.pem");
    case TestCertificateAuthority::ServerCertificate::expired: return QStringLiteral("expired.pem");
    case TestCertificateAuthority::ServerCertificate::otherHost: return QStringLiteral("other-host.pem");
    }
    return {};
}

// The form openssl ca takes for -startdate and -enddate: year down to the second, then Z, which
// the conversion to UTC makes true.
QString asn1Time(const QDateTime &time)
{
    return time.toUTC().toString(QStringLiteral("yyyyMMddHHmmss")) + u'Z';
}

} // namespace

TestCertificateAuthority::TestCertificateAuthority()
{
    if (!m_dir.isValid())
        qFatal("no temporary folder for the test certificates");
    if (!QSslSocket::supportsSsl())
        qFatal("Qt has no TLS backend here");
    QFile config(path(QStringLiteral("openssl.cnf")));
    QFile index(path(QStringLiteral("index.txt")));
    QFile serial(path(QStringLiteral("serial")));
    // openssl ca needs its database (empty at first) and a serial file, both found through dir = .
    // in the configuration.
    if (!config.open(QIODevice::WriteOnly) || config.write(configuration) < 0 || !index.open(QIODevice::WriteOnly)
        || !serial.open(QIODevice::WriteOnly) || serial.write("1000\n") < 0)
        qFatal("cannot write the test authority's files");
    config.close();
    index.close();
    serial.close();

    // Valid from yesterday, so that no clock rounding makes a fresh certificate "not yet valid".
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString from = asn1Time(now.addDays(-1));
    const QString until = asn1Time(now.addDays(2));

    // Its subject comes from the [name] section, because the configuration sets prompt = no.
    openssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-extensions"),
                        QStringLiteral("authority"), QStringLiteral("-days"), QStringLiteral("2"),
                        QStringLiteral("-keyout"), QStringLiteral("authority.key"), QStringLiteral("-out"),
                        QStringLiteral("authority.pem")}
            + newKey);
    // One key behind every server certificate, which lets serverConfiguration() pair any of them
    // with m_serverKey.
    openssl({QStringLiteral("genpkey"), QStringLiteral("-algorithm"), QStringLiteral("EC"), QStringLiteral("-pkeyopt"),
             QStringLiteral("ec_paramgen_curve:P-256"), QStringLiteral("-out"), QStringLiteral("server.key")});
    // The subject names the same host as the alternative names: Qt also accepts a matching
    // common name, so a certificate "for another host" must not carry ours there.
    issue(QStringLiteral("trusted.pem"), QStringLiteral("localhost"), QStringLiteral("loopback"), from, until);
    // Same key and subject as trusted.pem; unique_subject = no lets the index take the repeat.
    issue(QStringLiteral("expired.pem"), QStringLiteral("localhost"), QStringLiteral("loopback"),
          QStringLiteral("20200101000000Z"), QStringLiteral("20200102000000Z"));
    issue(QStringLiteral("other-host.pem"), QStringLiteral("elsewhere.invalid"), QStringLiteral("elsewhere"), from,
          until);
    // Signed by server.key itself, with the same loopback extensions, so it differs from
    // trusted.pem only in its signer.
    openssl({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-key"), QStringLiteral("server.key"),
             QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-extensions"),
             QStringLiteral("loopback"), QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-out"),
             QStringLiteral("self-signed.pem")});

    m_authority = QSslCertificate(readFile(path(QStringLiteral("authority.pem"))));
    m_serverKey = QSslKey(readFile(path(QStringLiteral("server.key"))), QSsl::Ec);
    if (m_authority.isNull() || m_serverKey.isNull())
        qFatal("Qt cannot read the test authority's certificate or key");
}

void TestCertificateAuthority::openssl(const QStringList &arguments) const
{
    QProcess process;
    process.setWorkingDirectory(m_dir.path());
    // Merged output lets the failure message carry openssl's own complaint.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Lets req read the same [name] and extension sections that ca gets through -config.
    environment.insert(QStringLiteral("OPENSSL_CONF"), path(QStringLiteral("openssl.cnf")));
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        qFatal("openssl %s failed: %s%s", qPrintable(arguments.join(u' ')), qPrintable(process.errorString()),
               process.readAll().constData());
}

void TestCertificateAuthority::issue(const QString &name, const QString &host, const QString &extensions,
                                     const QString &startDate, const QString &endDate) const
{
    // copy_extensions = none means the certificate's extensions come only from the named section,
    // never from this request.
    const QString request = name + QStringLiteral(".csr");
    openssl({QStringLiteral("req"), QStringLiteral("-new"), QStringLiteral("-key"), QStringLiteral("server.key"),
             QStringLiteral("-subj"), QStringLiteral("/CN=") + host, QStringLiteral("-out"), request});
    // -batch answers the confirmation prompts; the explicit dates set the validity, as the
    // configuration names no default_days.
    openssl({QStringLiteral("ca"), QStringLiteral("-batch"), QStringLiteral("-notext"), QStringLiteral("-config"),
             QStringLiteral("openssl.cnf"), QStringLiteral("-cert"), QStringLiteral("authority.pem"),
             QStringLiteral("-keyfile"), QStringLiteral("authority.key"), QStringLiteral("-extensions"), extensions,
             QStringLiteral("-startdate"), startDate, QStringLiteral("-enddate"), endDate, QStringLiteral("-in"),
             request, QStringLiteral("-out"), name});
}

QSslConfiguration TestCertificateAuthority::serverConfiguration(ServerCertificate certificate) const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The file is read on each call, and every kind is paired with the one shared key.
    configuration.setLocalCertificate(QSslCertificate(readFile(path(certificateName(certificate)))));
    configuration.setPrivateKey(m_serverKey);
    // On the server side this asks no certificate of the client.
    configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
    return configuration;
}

QSslConfiguration TestCertificateAuthority::clientConfiguration() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // Replacing the CA list drops the default roots, so this client trusts the test authority
    // alone and rejects selfSigned too.
    configuration.setCaCertificates({m_authority});
    return configuration;
}
