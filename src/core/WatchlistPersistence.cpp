#include "WatchlistPersistence.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString fileName = QStringLiteral("watchlist.json");
const QString backupSuffix = QStringLiteral(".bak");

QString defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Kestrion");
}

} // namespace

WatchlistPersistence::WatchlistPersistence() : m_folder(defaultFolder()) {}

WatchlistPersistence::WatchlistPersistence(QString folder) : m_folder(std::move(folder)) {}

QString WatchlistPersistence::filePath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(fileName);
}

QString WatchlistPersistence::backupFilePath() const
{
    return m_folder.isEmpty() ? QString() : filePath() + backupSuffix;
}

std::optional<QList<Stock>> WatchlistPersistence::decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Stock> stocks;
    const QJsonArray array = document.array();
    stocks.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (!value.isObject())
            return std::nullopt;
        std::optional<Stock> stock = Stock::fromJson(value.toObject());
        if (!stock)
            return std::nullopt;
        stocks.append(std::move(*stock));
    }
    return stocks;
}

QByteArray WatchlistPersistence::encode(const QList<Stock> &stocks)
{
    QJsonArray array;
    for (const Stock &stock : stocks)
        array.append(stock.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<Stock> WatchlistPersistence::load() const
{
    const QString path = filePath();
    if (path.isEmpty())
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    if (std::optional<QList<Stock>> stocks = decode(data))
        return *stocks;

    // Keep what cannot be read; the next save would otherwise overwrite it. The newest
    // unreadable content is the one at risk, so it replaces an older backup.
    QSaveFile backup(backupFilePath());
    if (backup.open(QIODevice::WriteOnly)) {
        backup.write(data);
        backup.commit();
    }
    return {};
}

void WatchlistPersistence::save(const QList<Stock> &stocks) const
{
    const QString path = filePath();
    if (path.isEmpty())
        return;
    const QByteArray data = encode(stocks);
    QDir().mkpath(m_folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(data);
    file.commit();
}
