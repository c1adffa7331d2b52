// kestrion-screenshots OUTPUT_DIR [NAME_FILTER]
// Renders every registered scene (or those whose name contains the filter) to
// OUTPUT_DIR/<name>-light.png and OUTPUT_DIR/<name>-dark.png on the offscreen platform.

#include "ScreenshotScene.h"

#include "ui/AppPalettes.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QStyleFactory>
#include <QTextStream>
#include <QWidget>

#include <memory>

namespace ScreenshotRegistry {

// Function-local static, so the list is constructed on first use and registrations made during
// other files' static initialization never touch an unconstructed list.
static QList<ScreenshotScene> &scenes()
{
    static QList<ScreenshotScene> list;
    return list;
}

// Always returns true.
bool add(ScreenshotScene scene)
{
    scenes().append(std::move(scene));
    return true;
}

const QList<ScreenshotScene> &all()
{
    return scenes();
}

} // namespace ScreenshotRegistry

// Spins the event loop for the given time so pending layout, paint and deferred events run before
// grabbing; each processEvents call is capped at 10 ms so the elapsed check runs often.
void settleScene(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

int main(int argc, char **argv)
{
    // Must run before QApplication is constructed; a platform set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        out << "usage: kestrion-screenshots OUTPUT_DIR [NAME_FILTER]\n";
        return 2;
    }
    const QDir output(args.at(1));
    // The result is not checked; an unusable directory surfaces later as a failed save.
    QDir().mkpath(output.absolutePath());
    const QString filter = args.size() > 2 ? args.at(2) : QString();

    int written = 0;
    for (const ScreenshotScene &scene : ScreenshotRegistry::all()) {
        if (!filter.isEmpty() && !scene.name.contains(filter))
            continue;
        for (bool dark : {false, true}) {
            // The palette is set before build so new widgets start with the matching colours.
            QApplication::setPalette(dark ? AppPalettes::dark() : AppPalettes::light());
            ScreenshotContext context;
            context.dark = dark;
            std::unique_ptr<QWidget> view(scene.build(context));
            // A null view skips that variant and is not counted as written.
            if (!view)
                continue;
            view->show();
            settleScene(150);
            // The optional prepare hook gets its own settle so its changes are repainted before
            // the grab.
            if (scene.prepare) {
                scene.prepare(view.get());
                settleScene(150);
            }
            const QString path = output.filePath(scene.name + (dark ? "-dark.png" : "-light.png"));
            // The first failed write stops the run with exit code 1.
            if (!view->grab().save(path)) {
                out << "could not write " << path << "\n";
                return 1;
            }
            out << path << "\n";
            ++written;
        }
    }
    // Also exits 1 when nothing was written, such as a filter that matched no scene.
    return written > 0 ? 0 : 1;
}
