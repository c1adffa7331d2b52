#pragma once

#include <QCoroTask>
#include <QString>

/// Runs a task that nobody awaits (a refresh started by a button, the refresh loop's first start)
/// to its end. What escapes it is logged under `what` rather than lost.
void startDetached(QCoro::Task<void> task, QString what);
