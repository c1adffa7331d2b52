/*
 * Turns SIGTERM, SIGINT and SIGHUP into Qt signals through a self-pipe. The C handler writes each
 * signal's number as one byte to a socket pair. A QSocketNotifier on the other end wakes the event
 * loop, and drain reads the bytes back, emitting received and quitting for each one. The pair and
 * the handler share file-level state, so only one instance can work at a time.
 */
#include "TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// The pair shared by the handler and the instance: index 1 is written by the handler and index 0
// is read by drain. The value -1 marks it closed.
int signalPipe[2] = {-1, -1};
constexpr int handledSignals[] = {SIGTERM, SIGINT, SIGHUP};

extern "C" void onTerminationSignal(int signalNumber)
{
    // Only async-signal-safe work here: hand the number to the event loop. The interrupted code
    // may be about to read errno, which write() can change.
    const int savedErrno = errno;
    // One byte is enough for the handled signals' numbers. The value is read back unchanged in
    // drain.
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = savedErrno;
}
} // namespace

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    // The pipe is file-static, so a second instance would overwrite the first one's descriptors.
    Q_ASSERT(signalPipe[0] < 0);
    // Because the pair is non-blocking, the handler's write never stalls and drain's loop ends at
    // EAGAIN. CLOEXEC keeps it out of exec'd children. On failure no handler is installed.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::drain);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupted instead of failing them with EINTR.
    action.sa_flags = SA_RESTART;
    for (int signalNumber : handledSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    // Dispositions go back to default before the descriptors close, so a late signal cannot write
    // into a closed or reused descriptor.
    for (int signalNumber : handledSignals)
        ::signal(signalNumber, SIG_DFL);
    delete m_notifier;
    for (int &fd : signalPipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::drain()
{
    unsigned char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) {
        Q_EMIT received(byte);
        QCoreApplication::quit();
    }
}
