#include "StockAlertPersistence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString fileName = QStringLiteral("alerts.json");

std::optional<QString> standardFilePath()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataFolder.isEmpty())
        return std::nullopt;
    return dataFolder + QStringLiteral("/Kestrion/") + fileName;
}

std::optional<QList<StockAlertRule>> decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<StockAlertRule> rules;
    for (const QJsonValue &element : document.array()) {
        if (!element.isObject())
            return std::nullopt;
        std::optional<StockAlertRule> rule = StockAlertRule::fromJson(element.toObject());
        if (!rule)
            return std::nullopt;
        rules.append(*rule);
    }
    return rules;
}

bool isEncodable(const StockAlertRule &rule)
{
    // JSON has no NaN or infinity; such a number would be written as null and make the
    // whole file unreadable.
    return std::isfinite(rule.threshold) && std::isfinite(rule.createdAt)
        && (!rule.triggeredAt || std::isfinite(*rule.triggeredAt));
}

bool writeWhole(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

} // namespace

StockAlertPersistence::StockAlertPersistence(std::optional<QString> filePath)
    : filePath(filePath ? std::move(filePath) : standardFilePath())
{
}

StockAlertPersistence StockAlertPersistence::inDirectory(const QString &directory)
{
    return StockAlertPersistence(QDir(directory).filePath(fileName));
}

QString StockAlertPersistence::backupPath() const
{
    return filePath ? *filePath + QStringLiteral(".bak") : QString();
}

QList<StockAlertRule> StockAlertPersistence::load() const
{
    if (!filePath)
        return {};
    QFile file(*filePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {};
    if (std::optional<QList<StockAlertRule>> rules = decode(data))
        return *rules;
    // The next save replaces the file; keep what the user had where it can be recovered.
    writeWhole(backupPath(), data);
    return {};
}

void StockAlertPersistence::save(const QList<StockAlertRule> &rules) const
{
    if (!filePath)
        return;
    QJsonArray array;
    for (const StockAlertRule &rule : rules) {
        if (!isEncodable(rule))
            return;
        array.append(rule.toJson());
    }
    QDir().mkpath(QFileInfo(*filePath).absolutePath());
    writeWhole(*filePath, QJsonDocument(array).toJson(QJsonDocument::Compact));
}
