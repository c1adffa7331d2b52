#include "MainWindowChrome.h"

#include "core/LaunchState.h"

#include <QWidget>

namespace mainwindowchrome {

void apply(QWidget *window, const LaunchState *launchState)
{
    if (!window)
        return;
    if (!window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        // Changing the flags of a shown window hides it; it comes back where it was.
        const bool wasVisible = window->isVisible();
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        if (wasVisible)
            window->show();
    }
    window->setMinimumSize(qMax(window->minimumWidth(), minimumWidth), qMax(window->minimumHeight(), minimumHeight));
    if (launchState && launchState->keepsMainWindowOutOfSight())
        window->hide();
}

} // namespace mainwindowchrome
