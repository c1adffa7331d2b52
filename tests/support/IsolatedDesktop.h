#pragma once

// Test executables that own well-known bus names (a notification server, the desktop portal,
// a tray watcher) or need a real X server get a desktop of their own: a private session bus
// and, where asked for, a private Xvfb display. So they cannot meet the fakes of other tests
// that CTest runs at the same time. Header-only; everything starts before QApplication.

#include <QApplication>
#include <QTest>

#include <csignal>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

/// A child process that reports one line on a pipe once it is ready (Xvfb's display number,
/// dbus-daemon's address); stopped when this goes.
class ReadyLineProcess
{
public:
    ReadyLineProcess() = default;
    ReadyLineProcess(const ReadyLineProcess &) = delete;
    ReadyLineProcess &operator=(const ReadyLineProcess &) = delete;
    ~ReadyLineProcess() { stop(); }

    /// Runs `program` with `arguments`, where "{fd}" is replaced by the pipe's descriptor, and
    /// returns the first line it writes there; empty on failure.
    std::string start(const char *program, std::initializer_list<std::string> arguments)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return {};
        m_pid = ::fork();
        if (m_pid < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return {};
        }
        if (m_pid == 0) {
            ::close(fds[0]);
            std::vector<std::string> expanded;
            for (std::string argument : arguments) {
                if (const auto at = argument.find("{fd}"); at != std::string::npos)
                    argument.replace(at, 4, std::to_string(fds[1]));
                expanded.push_back(std::move(argument));
            }
            std::vector<char *> argv{const_cast<char *>(program)};
            for (std::string &argument : expanded)
                argv.push_back(argument.data());
            argv.push_back(nullptr);
            ::execvp(program, argv.data());
            ::_exit(127);
        }
        ::close(fds[1]);
        std::string line;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n')
            line.push_back(c);
        ::close(fds[0]);
        if (line.empty())
            stop();
        return line;
    }

    void stop()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
        m_pid = -1;
    }

private:
    pid_t m_pid = -1;
};

class IsolatedDesktop
{
public:
    /// Starts a private session bus, and with `withDisplay` a private X server with the xcb
    /// platform selected; false when either cannot start.
    bool start(bool withDisplay)
    {
        const std::string address = m_bus.start(
            "dbus-daemon", {"--session", "--nofork", "--nopidfile", "--print-address={fd}"});
        if (address.empty())
            return false;
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
        if (!withDisplay)
            return true;
        const std::string display = m_display.start(
            "Xvfb", {"-displayfd", "{fd}", "-nolisten", "tcp", "-screen", "0", "1280x800x24", "-noreset"});
        if (display.empty())
            return false;
        ::setenv("DISPLAY", (":" + display).c_str(), 1);
        ::setenv("QT_QPA_PLATFORM", "xcb", 1);
        ::unsetenv("WAYLAND_DISPLAY");
        return true;
    }

private:
    // Stopped in reverse order: the display, then the bus.
    ReadyLineProcess m_bus;
    ReadyLineProcess m_display;
};

#define KESTRION_ISOLATED_TEST_MAIN_IMPL(TestObject, withDisplay)                                            \
    int main(int argc, char *argv[])                                                                        \
    {                                                                                                       \
        IsolatedDesktop desktop;                                                                            \
        if (!desktop.start(withDisplay)) {                                                                  \
            std::fprintf(stderr, "the private desktop (dbus-daemon%s) could not be started\n",              \
                         (withDisplay) ? ", Xvfb" : "");                                                    \
            return 1;                                                                                       \
        }                                                                                                   \
        int status = 0;                                                                                     \
        {                                                                                                   \
            QApplication app(argc, argv);                                                                   \
            QTEST_SET_MAIN_SOURCE_PATH                                                                      \
            TestObject tc;                                                                                  \
            status = QTest::qExec(&tc, argc, argv);                                                         \
        }                                                                                                   \
        return status;                                                                                      \
    }

/// QTEST_MAIN on a private session bus (and the platform the environment names).
#define KESTRION_PRIVATE_BUS_TEST_MAIN(TestObject) KESTRION_ISOLATED_TEST_MAIN_IMPL(TestObject, false)
/// QTEST_MAIN on a private session bus and a private X server.
#define KESTRION_XVFB_TEST_MAIN(TestObject) KESTRION_ISOLATED_TEST_MAIN_IMPL(TestObject, true)
