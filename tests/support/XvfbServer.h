/*
 * Forks a child that execs Xvfb with -displayfd, reads the display number Xvfb writes back through
 * a pipe, and exports DISPLAY and the xcb platform so a QApplication made afterwards connects to
 * it. stop() terminates and reaps the child, and the destructor calls it, so the server lives
 * exactly as long as the object.
 */
#pragma once

// A private X server for tests that need a real windowing system (the system tray needs the
// xcb platform; the offscreen platform has none). Header-only; start it before QApplication.

#include <QtGlobal>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

class XvfbServer
{
public:
    // Not copyable: two copies would each signal and wait for the same child.
    XvfbServer() = default;
    XvfbServer(const XvfbServer &) = delete;
    XvfbServer &operator=(const XvfbServer &) = delete;

    ~XvfbServer() { stop(); }

    /// Starts Xvfb on a free display, points DISPLAY at it and selects the xcb platform.
    bool start()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        // In the child: the write end's descriptor number goes to -displayfd; _exit after a failed
        // exec keeps the child from running the parent's cleanup.
        if (m_pid == 0) {
            ::close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0", "1280x800x24",
                     "-noreset", static_cast<char *>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the display number it chose once it accepts connections.
        std::string number;
        // The parent closed its write end first, so if Xvfb dies before writing, read() returns 0
        // instead of blocking forever.
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            number.push_back(c);
        ::close(fds[0]);
        // An empty number means Xvfb never answered; stop() still reaps the child.
        if (number.empty()) {
            stop();
            return false;
        }
        // With DISPLAY set, xcb forced and WAYLAND_DISPLAY removed, Qt's platform choice cannot
        // fall back to another display.
        m_display = ":" + number;
        ::setenv("DISPLAY", m_display.c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        return true;
    }

    void stop()
    {
        // Only a started child is signalled; waitpid reaps it so no zombie stays behind.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        // Resetting makes a second call, as from the destructor after an explicit stop(), do
        // nothing.
        m_pid = -1;
    }

    const std::string &display() const { return m_display; }

private:
    // -1 means no child is running.
    pid_t m_pid = -1;
    std::string m_display;
};

/// QTEST_MAIN on a private X server.
#define KESTRION_XVFB_TEST_MAIN(TestObject)                                                                    \
    int main(int argc, char *argv[])                                                                          \
    {                                                                                                         \
        XvfbServer xvfb;                                                                                      \
        if (!xvfb.start()) {                                                                                  \
            std::fprintf(stderr, "Xvfb could not be started\n");                                              \
            return 1;                                                                                         \
        }                                                                                                     \
        int status = 0;                                                                                       \
        {                                                                                                     \
            QApplication app(argc, argv);                                                                     \
            app.setAttribute(Qt::AA_Use96Dpi, true);                                                          \
            QTEST_SET_MAIN_SOURCE_PATH                                                                        \
            TestObject tc;                                                                                    \
            status = QTest::qExec(&tc, argc, argv);                                                           \
        }                                                                                                     \
        return status;                                                                                        \
    }
