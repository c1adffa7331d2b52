#pragma once

#include "alerts/StockAlertRule.h"

#include <QList>
#include <QLocale>
#include <QString>

/// How a rule's row is coloured. The master switch comes first: while it is off every row is
/// secondary, whatever the rule's own state.
enum class AlertRuleTone { secondary, armed, fired };

AlertRuleTone alertRuleTone(const StockAlertRule &rule, bool globallyEnabled);

/// "总开关已关闭", "监控中", "已停用" or "已触发 · " with the firing time. A switched-off rule reads
/// its own state also while the master switch is off.
QString alertRuleStatusText(const StockAlertRule &rule, bool globallyEnabled, const QLocale &locale = QLocale());

/// An instant (seconds since 2001) as an abbreviated date and a short time of the locale, in
/// the computer's time zone: "Mar 5, 2024 10:00 AM", "2024年3月5日 10:00".
QString alertTriggerTimeText(double seconds, const QLocale &locale = QLocale());

/// The order of the rule list: enabled rules first, then the later created first; rules with
/// equal keys keep their stored order.
QList<StockAlertRule> sortedAlertRules(QList<StockAlertRule> rules);
