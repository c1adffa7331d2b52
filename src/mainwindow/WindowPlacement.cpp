#include "WindowPlacement.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

WindowPlacement::WindowPlacement(QWidget *window, QSettings *settings, QString key)
    : QObject(window)
    , m_window(window)
    , m_settings(settings)
    , m_key(std::move(key))
{
    m_pendingSave.setSingleShot(true);
    m_pendingSave.setInterval(saveDelayMs);
    connect(&m_pendingSave, &QTimer::timeout, this, &WindowPlacement::save);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &WindowPlacement::save);
    restore();
    window->installEventFilter(this);
}

QRect WindowPlacement::savedGeometry() const
{
    return m_settings->value(m_key).toRect();
}

void WindowPlacement::restore()
{
    const QRect saved = savedGeometry();
    if (!saved.isValid())
        return;
    const QSize size = saved.size().expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
    const QList<QScreen *> screens = QGuiApplication::screens();
    const bool onAScreen = std::any_of(screens.begin(), screens.end(), [&](const QScreen *screen) {
        return screen->geometry().contains(saved.center());
    });
    if (onAScreen)
        m_window->setGeometry(QRect(saved.topLeft(), size));
    else
        m_window->resize(size);
}

void WindowPlacement::save()
{
    m_pendingSave.stop();
    if (!m_window || !m_shown || m_window->isMinimized())
        return;
    const QRect geometry = m_window->geometry();
    if (geometry.isValid() && geometry != savedGeometry())
        m_settings->setValue(m_key, geometry);
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show: m_shown = true; break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_shown)
                m_pendingSave.start();
            break;
        case QEvent::Hide: save(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}
