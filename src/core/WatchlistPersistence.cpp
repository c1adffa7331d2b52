#include "WatchlistPersistence.h"

#include "JsonFile.h"
#include "UniqueIDs.h"

#include "marketdata/parsing/StockCodeResolver.h"
#include "marketdata/parsing/StockName.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

const QString fileName = QStringLiteral("watchlist.json");

QString defaultFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        return {};
    return base + QStringLiteral("/Kestrion");
}

} // namespace

WatchlistPersistence::WatchlistPersistence()
    : m_folder(defaultFolder())
{
}

WatchlistPersistence::WatchlistPersistence(QString folder)
    : m_folder(std::move(folder))
{
}

QString WatchlistPersistence::filePath() const
{
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(fileName);
}

QString WatchlistPersistence::backupFilePath() const
{
    return m_folder.isEmpty() ? QString() : filePath() + QStringLiteral(".bak");
}

std::optional<QList<Stock>> WatchlistPersistence::decode(const QByteArray &data, bool *leftOut)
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
        // A symbol longer than any code names no stock, and one such entry costs only itself.
        if (stock->symbol.size() > longestResolvedCode) {
            if (leftOut)
                *leftOut = true;
            continue;
        }
        // What an older version saved from a garbled reply keeps its stock, under a cut name.
        stock->name = stockname::watchedName(stock->name, stock->symbol);
        stocks.append(std::move(*stock));
    }
    return stocks;
}

QByteArray WatchlistPersistence::encode(const QList<Stock> &stocks)
{
    QJsonArray array;
    for (const Stock &stock : stocks)
        array.append(stock.toJson());
    // Qt's JSON reader drops a byte-order mark (U+FEFF) at the start of a string, and its writer
    // writes one unescaped: escaped, a symbol that holds one reads back as it was.
    return QJsonDocument(array).toJson(QJsonDocument::Compact).replace("\xEF\xBB\xBF", "\\ufeff");
}

QList<Stock> WatchlistPersistence::load() const
{
    // What is left out goes at the next save: the file as the user had it is kept aside first.
    std::optional<QList<Stock>> stocks = JsonFile(filePath()).loadInPart<QList<Stock>>(&decode);
    if (!stocks)
        return {};
    if (giveRepeatedIDsFreshOnes(*stocks, &Stock::id))
        save(*stocks);
    return *stocks;
}

bool WatchlistPersistence::save(const QList<Stock> &stocks, QString *failureReason) const
{
    return JsonFile(filePath()).save(encode(stocks), failureReason);
}
