#pragma once

// Test executables that own well-known bus names (a notification server, the desktop portal,
// a tray watcher) or need a real X server get a desktop of their own: a private session bus
// and, where asked for, a private Xvfb display. So they cannot meet the fakes of other tests
// that CTest runs at the same time. Every bus has the tests' own configuration, so no program
// of the host can be started on it. Header-only; everything starts before QApplication.

#include "PrivateBus.h"

#include <QApplication>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <string>

class IsolatedDesktop
{
public:
    /// Starts a private session bus, and with `withDisplay` a private X server with the xcb
    /// platform selected; false when either cannot start.
    bool start(bool withDisplay)
    {
        const std::string address = m_bus.start();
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
    PrivateBus m_bus;
    ReadyLineProcess m_display;
};

#define KESTRION_ISOLATED_TEST_MAIN_IMPL(TestObject, withDisplay)                                                      \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        IsolatedDesktop desktop;                                                                                       \
        if (!desktop.start(withDisplay)) {                                                                             \
            std::fprintf(stderr, "the private desktop (dbus-daemon%s) could not be started\n",                         \
                         (withDisplay) ? ", Xvfb" : "");                                                               \
            return 1;                                                                                                  \
        }                                                                                                              \
        int status = 0;                                                                                                \
        {                                                                                                              \
            QApplication app(argc, argv);                                                                              \
            QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
            TestObject tc;                                                                                             \
            status = QTest::qExec(&tc, argc, argv);                                                                    \
        }                                                                                                              \
        return status;                                                                                                 \
    }

/// QTEST_MAIN on a private session bus (and the platform the environment names).
#define KESTRION_PRIVATE_BUS_TEST_MAIN(TestObject) KESTRION_ISOLATED_TEST_MAIN_IMPL(TestObject, false)
/// QTEST_MAIN on a private session bus and a private X server.
#define KESTRION_XVFB_TEST_MAIN(TestObject) KESTRION_ISOLATED_TEST_MAIN_IMPL(TestObject, true)
