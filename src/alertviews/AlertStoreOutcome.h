#pragma once

#include <QCoroTask>
#include <QString>

/// How an operation of the alert store that a view started ended.
struct AlertStoreOutcome
{
    /// The store refused the operation and changed nothing.
    bool refused = false;
    /// The refusal as the user reads it.
    QString message;
};

/// Awaits `operation`. A refusal of the store gives the store's own message; anything else that
/// escapes the operation gives `fallbackMessage`, the view's "try again" text.
QCoro::Task<AlertStoreOutcome> outcomeOf(QCoro::Task<void> operation, QString fallbackMessage);
