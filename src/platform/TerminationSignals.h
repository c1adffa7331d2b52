#pragma once

#include <QObject>

class QSocketNotifier;

/// Turns SIGTERM, SIGINT and SIGHUP into a clean quit of the event loop, so that a session
/// logout or `kill` still lets the program finish its work and tear down in order.
class TerminationSignals final : public QObject
{
    Q_OBJECT

public:
    /// Installs the handlers; only one instance may exist at a time.
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

Q_SIGNALS:
    /// Fires on the main thread for each signal received; the default reaction is
    /// QCoreApplication::quit(), made after the signal.
    void received(int signalNumber);

private:
    void drain();

    QSocketNotifier *m_notifier = nullptr;
};
