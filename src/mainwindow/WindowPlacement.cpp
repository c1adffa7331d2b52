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

namespace {

/// The start of a span of `length` placed as near `start` as the span from `availableStart` of
/// `availableLength` allows; at `availableStart` when the span is longer than that.
int placedWithin(int start, int length, int availableStart, int availableLength)
{
    return qMax(availableStart, qMin(start, availableStart + availableLength - length));
}

} // namespace

void WindowPlacement::restore()
{
    const QRect saved = savedGeometry();
    if (!saved.isValid())
        return;
    // The file is the user's and may hold any size: a window bigger than its screen is painted
    // whole at every start and can take seconds and gigabytes before the program first answers.
    QScreen *screen = QGuiApplication::screenAt(saved.center());
    const QScreen *bounding = screen ? screen : QGuiApplication::primaryScreen();
    if (!bounding)
        return;
    const QRect available = bounding->availableGeometry();
    const QSize size =
        saved.size().boundedTo(available.size()).expandedTo(m_window->minimumSize()).boundedTo(m_window->maximumSize());
    if (!screen) {
        // Its screen is gone: the size comes back, the place is left to the default.
        m_window->resize(size);
        return;
    }
    const QPoint topLeft(placedWithin(saved.x(), size.width(), available.x(), available.width()),
                         placedWithin(saved.y(), size.height(), available.y(), available.height()));
    m_window->setGeometry(QRect(topLeft, size));
}

void WindowPlacement::save()
{
    m_pendingSave.stop();
    if (!m_window || !m_shown || m_window->isMinimized())
        return;
    QRect geometry = m_window->geometry();
    // Never more than its screen holds, so that a window grown past it is not restored so.
    if (const QScreen *screen = m_window->screen())
        geometry.setSize(geometry.size().boundedTo(screen->availableGeometry().size()));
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
