/*
 * Maps a stored rule and the master switch to the row's tone and status text, formats a firing
 * instant in local time, and sets the list's order. The tone and the text read the master switch
 * differently: a disabled rule keeps its own text while the switch is off, but its tone turns
 * secondary.
 */
#include "AlertRuleStatus.h"

#include "core/Formatting.h"
#include "marketdata/records/ReferenceDate.h"

#include <algorithm>

AlertRuleTone alertRuleTone(const StockAlertRule &rule, bool globallyEnabled)
{
    if (!globallyEnabled)
        return AlertRuleTone::secondary;
    if (rule.isEnabled)
        return AlertRuleTone::armed;
    // A disabled rule that has fired shows the fired tone; a disabled rule that never fired stays
    // secondary.
    return rule.triggeredAt ? AlertRuleTone::fired : AlertRuleTone::secondary;
}

QString alertRuleStatusText(const StockAlertRule &rule, bool globallyEnabled, const QLocale &locale)
{
    if (rule.isEnabled)
        return globallyEnabled ? QStringLiteral("监控中") : QStringLiteral("总开关已关闭");
    if (!rule.triggeredAt)
        return QStringLiteral("已停用");
    return QStringLiteral("已触发 · ") + alertTriggerTimeText(*rule.triggeredAt, locale);
}

QString alertTriggerTimeText(double seconds, const QLocale &locale)
{
    // The time is moved into the computer's time zone before it is split, so the date and the time
    // agree with the local clock.
    const QDateTime time = referencedate::toDateTime(seconds).toLocalTime();
    return locale.toString(time.date(), abbreviatedDateFormat(locale)) + QLatin1Char(' ')
        + locale.toString(time.time(), QLocale::ShortFormat);
}

QList<StockAlertRule> sortedAlertRules(QList<StockAlertRule> rules)
{
    // Enabled rules come before disabled ones, then larger createdAt first: enabled rules created
    // at 200 and 100 come before a disabled one created at 300.
    std::stable_sort(rules.begin(), rules.end(), [](const StockAlertRule &left, const StockAlertRule &right) {
        if (left.isEnabled != right.isEnabled)
            return left.isEnabled;
        return left.createdAt > right.createdAt;
    });
    return rules;
}
