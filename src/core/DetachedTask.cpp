#include "DetachedTask.h"

#include <QLoggingCategory>

#include <exception>

namespace {

Q_LOGGING_CATEGORY(lcKestrionTasks, "kestrion.tasks")

QCoro::Task<void> awaitLogged(QCoro::Task<void> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        qCWarning(lcKestrionTasks, "%s failed: %s", qPrintable(what), error.what());
    } catch (...) {
        qCWarning(lcKestrionTasks, "%s failed", qPrintable(what));
    }
}

} // namespace

void startDetached(QCoro::Task<void> task, QString what)
{
    // A QCoro task runs on when its handle goes: the coroutine frame frees itself at its end.
    QCoro::Task<void> running = awaitLogged(std::move(task), std::move(what));
    Q_UNUSED(running);
}
