#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <functional>

class QWidget;

/// What a scene gets to build its view: the appearance it is rendered in and a folder of its
/// own for settings and files, removed after the picture is taken.
struct ScreenshotContext
{
    bool dark = false;
    QTemporaryDir folder;
};

/// One picture: a name ("popup-normal") and a function that builds the view to render. The view
/// is shown offscreen, given a few turns of the event loop to lay out and load, then grabbed.
/// `prepare`, when set, runs on the shown view right before the grab (hover, open a menu...).
struct ScreenshotScene
{
    QString name;
    std::function<QWidget *(ScreenshotContext &)> build;
    std::function<void(QWidget *)> prepare = {};
};

namespace ScreenshotRegistry {
/// Registers a scene; call it from a static initialiser in a *Scenes.cpp file:
/// `static const bool registered = ScreenshotRegistry::add({...});`
bool add(ScreenshotScene scene);
const QList<ScreenshotScene> &all();
} // namespace ScreenshotRegistry

/// Runs the event loop for the given time: layouts, loads and animations come to an end.
void settleScene(int milliseconds);
