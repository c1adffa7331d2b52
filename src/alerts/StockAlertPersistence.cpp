/*
 * Loads and saves the alert rules as one compact JSON array through JsonFile. decode accepts
 * content only when every element becomes a rule. Before writing, storable clears or drops numbers
 * JSON cannot hold. load gives fresh ids to repeated ones and writes that result straight back, so
 * the file and the list stay in step.
 */
#include "StockAlertPersistence.h"

#include "core/JsonFile.h"
#include "core/UniqueIDs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString fileName = QStringLiteral("alerts.json");

std::optional<QString> standardFilePath()
{
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // Without a writable data location there is no path: save then returns false at once.
    if (dataFolder.isEmpty())
        return std::nullopt;
    return dataFolder + QStringLiteral("/Kestrion/") + fileName;
}

std::optional<QList<StockAlertRule>> decode(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // All or nothing: a parse error, a non-array document, or a single element that is not a valid
    // rule rejects the whole content, and load returns an empty list.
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

// JSON has no NaN or infinity; such a number would be written as null and make the whole file
// unreadable. The rule keeps what can be kept.
std::optional<StockAlertRule> storable(StockAlertRule rule)
{
    if (!std::isfinite(rule.threshold)) {
        qCWarning(lcKestrionFiles, "The rule %s has no usable threshold and is not saved",
                  qPrintable(rule.id.toString(QUuid::WithoutBraces)));
        return std::nullopt;
    }
    // A bad creation time becomes 0 and a bad firing time is removed, so the rule is still saved;
    // only the threshold case above drops it.
    if (!std::isfinite(rule.createdAt))
        rule.createdAt = 0;
    if (rule.triggeredAt && !std::isfinite(*rule.triggeredAt))
        rule.triggeredAt.reset();
    return rule;
}

} // namespace

// Only a missing path falls back to the standard location; an empty string given by the caller is
// kept as it is.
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
    // Empty when there is no path.
    return filePath ? *filePath + QStringLiteral(".bak") : QString();
}

QList<StockAlertRule> StockAlertPersistence::load() const
{
    std::optional<QList<StockAlertRule>> rules =
        JsonFile(filePath.value_or(QString())).load<QList<StockAlertRule>>(&decode);
    if (!rules)
        return {};
    // Repaired ids are saved at once, so the next load sees the same ids; a failed save is ignored
    // and the returned list still carries the fresh ids.
    if (giveRepeatedIDsFreshOnes(*rules, &StockAlertRule::id))
        save(*rules);
    return *rules;
}

bool StockAlertPersistence::save(const QList<StockAlertRule> &rules, QString *failureReason) const
{
    // With no path nothing is written and failureReason is left untouched.
    if (!filePath)
        return false;
    QJsonArray array;
    for (const StockAlertRule &rule : rules) {
        // Rules are filtered one by one: of three rules where the second has a NaN threshold, the
        // file gets the first and the third.
        if (const std::optional<StockAlertRule> kept = storable(rule))
            array.append(kept->toJson());
    }
    return JsonFile(*filePath).save(QJsonDocument(array).toJson(QJsonDocument::Compact), failureReason);
}
