/*
 * One presenter is installed in a file-level pointer that the free functions read and replace; a
 * presenter clears it on destruction only while it is still the installed one.
 */
#include "MainWindowPresenter.h"

#include "LaunchState.h"

namespace {
MainWindowPresenter *installedPresenter = nullptr;
}

MainWindowPresenter::~MainWindowPresenter()
{
    if (installedPresenter == this)
        installedPresenter = nullptr;
}

void setMainWindowPresenter(MainWindowPresenter *presenter)
{
    installedPresenter = presenter;
}

MainWindowPresenter *mainWindowPresenter()
{
    return installedPresenter;
}

void showMainWindow()
{
    launchstate::mainWindowRequested = true;
    if (installedPresenter)
        installedPresenter->presentMainWindow();
}
