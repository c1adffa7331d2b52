/*
 * Derives the tone and status text shown for an alert rule, the text of its trigger time, and the
 * order in which rules are listed. With the master switch off every tone is secondary, while the
 * status text still marks an enabled rule differently from a disabled one.
 */
#include "AlertRuleStatus.h"

#include "marketdata/records/ReferenceDate.h"

#include <QRegularExpression>

#include <algorithm>

AlertRuleTone alertRuleTone(const StockAlertRule &rule, bool globallyEnabled)
{
    // The checks run in this order: master switch off, then enabled, then a disabled rule that has
    // fired; a disabled rule that never fired is secondary.
    if (!globallyEnabled)
        return AlertRuleTone::secondary;
    if (rule.isEnabled)
        return AlertRuleTone::armed;
    return rule.triggeredAt ? AlertRuleTone::fired : AlertRuleTone::secondary;
}

QString alertRuleStatusText(const StockAlertRule &rule, bool globallyEnabled, const QLocale &locale)
{
    // Only an enabled rule's text depends on the master switch; a disabled rule shows its trigger
    // time or the stopped text either way.
    if (rule.isEnabled)
        return globallyEnabled ? QStringLiteral("监控中") : QStringLiteral("总开关已关闭");
    if (!rule.triggeredAt)
        return QStringLiteral("已停用");
    return QStringLiteral("已触发 · ") + alertTriggerTimeText(*rule.triggeredAt, locale);
}

namespace {
/// The locale's long date without the weekday and with the month abbreviated: QLocale has no
/// medium date format of its own.
QString abbreviatedDateFormat(const QLocale &locale)
{
    // Example: "dddd, MMMM d, yyyy" loses the leading "dddd, " (not inside, so no separator is
    // kept) and then becomes "MMM d, yyyy".
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("[,\\s]*d{3,4}[,\\s]*"));
    const QRegularExpressionMatch match = weekday.match(format);
    if (match.hasMatch()) {
        // Keep one separator where the weekday stood between two other parts.
        const bool inside = match.capturedStart() > 0 && match.capturedEnd() < format.size();
        const QString separator = match.captured().contains(QLatin1Char(' ')) ? QStringLiteral(" ") : QString();
        format.replace(match.capturedStart(), match.capturedLength(), inside ? separator : QString());
    }
    static const QRegularExpression fullMonth(QStringLiteral("M{4}"));
    format.replace(fullMonth, QStringLiteral("MMM"));
    // Trimming drops any whitespace left at either end after the weekday was cut out.
    return format.trimmed();
}
} // namespace

QString alertTriggerTimeText(double seconds, const QLocale &locale)
{
    // The seconds are converted through referencedate::toDateTime and then shown in local time.
    const QDateTime time = referencedate::toDateTime(seconds).toLocalTime();
    return locale.toString(time.date(), abbreviatedDateFormat(locale)) + QLatin1Char(' ')
        + locale.toString(time.time(), QLocale::ShortFormat);
}

QList<StockAlertRule> sortedAlertRules(QList<StockAlertRule> rules)
{
    // Enabled rules come first, then the newest by createdAt within each group; stable_sort keeps
    // rules with equal createdAt in their given order.
    std::stable_sort(rules.begin(), rules.end(), [](const StockAlertRule &left, const StockAlertRule &right) {
        if (left.isEnabled != right.isEnabled)
            return left.isEnabled;
        return left.createdAt > right.createdAt;
    });
    return rules;
}
