#pragma once

// A session bus daemon of the test's own, started as a child process. Header-only.

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <initializer_list>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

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

/// A session bus daemon of the test's own. Its configuration is the tests' one
/// (KESTRION_TEST_BUS_CONFIG), whose only service folder is an empty folder of the build, or
/// one made from the same template with a service folder the test fills.
class PrivateBus
{
public:
    /// The bus address, or empty when the daemon did not start.
    std::string start(const std::string &configFile = KESTRION_TEST_BUS_CONFIG)
    {
        return m_daemon.start("dbus-daemon",
                              {"--config-file=" + configFile, "--nofork", "--nopidfile", "--print-address={fd}"});
    }

    void stop() { m_daemon.stop(); }

    /// The tests' bus configuration with `serviceDir` as its only service folder.
    static QByteArray configuration(const QString &serviceDir)
    {
        QFile file(QStringLiteral(KESTRION_TEST_BUS_TEMPLATE));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().replace("@KESTRION_TEST_SERVICE_DIR@", serviceDir.toUtf8());
    }

    /// The names the bus can start on demand.
    static QStringList activatableNames(const QDBusConnection &bus)
    {
        const QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("ListActivatableNames"));
        const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
        return reply.arguments().value(0).toStringList();
    }

private:
    ReadyLineProcess m_daemon;
};
