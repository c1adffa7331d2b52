#pragma once

#include <QObject>

#include <chrono>
#include <memory>

/// Which limit of a request a timer keeps.
enum class HttpTimerRole {
    /// Restarted by every sign of life of the reply.
    idle,
    /// Started once; a reply that trickles in cannot reset it.
    deadline,
};

/// A single-shot timer of one request. The request starts it, restarts it and stops it, and
/// gives up on timeout().
class HttpTimer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts the timer, or starts it over when it runs.
    virtual void start() = 0;
    virtual void stop() = 0;

Q_SIGNALS:
    void timeout();
};

/// Where requests get their timers: QTimers for the program, timers a test fires itself for
/// tests, which then never wait for a limit to pass.
class HttpTimers
{
public:
    virtual ~HttpTimers() = default;

    /// A stopped timer that times out `interval` after each start.
    virtual std::unique_ptr<HttpTimer> make(HttpTimerRole role, std::chrono::milliseconds interval) = 0;

    /// Timers of the event loop's clock, shared by every client that is given no others.
    static std::shared_ptr<HttpTimers> system();
};
