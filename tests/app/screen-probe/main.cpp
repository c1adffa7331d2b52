// Watches a part of the X screen until a patch of one colour shows there, as a person would
// look for an icon: prints the patch's bounds "x y width height" in screen pixels and exits 0;
// exits 1 when none has shown within the watchdog's time, saving the last look when asked to.
//
// usage: kestrion-screen-probe RRGGBB X Y WIDTH HEIGHT WATCHDOG_SECONDS [SCREENSHOT.png]
#include <QColor>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

/// Per channel: room for a panel that blends or scales the icon a little.
constexpr int tolerance = 8;
/// Fewer pixels of the colour than this are a stray pixel, not an icon.
constexpr int leastPixels = 64;
constexpr int lookEveryMs = 50;

bool near(QRgb pixel, const QColor &colour)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance
        && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

/// The bounds of the pixels of `colour` in `image`; empty when too few are.
QRect patchOf(const QImage &image, const QColor &colour)
{
    QRect bounds;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (near(line[x], colour)) {
                bounds |= QRect(x, y, 1, 1);
                ++count;
            }
        }
    }
    return count >= leastPixels ? bounds : QRect();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QColor colour(QLatin1Char('#') + arguments.value(1));
    const QRect area(arguments.value(2).toInt(), arguments.value(3).toInt(), arguments.value(4).toInt(),
                     arguments.value(5).toInt());
    const int watchdogSeconds = arguments.value(6).toInt();
    const QString screenshot = arguments.value(7);
    QScreen *screen = QGuiApplication::primaryScreen();
    if (arguments.size() < 7 || !colour.isValid() || area.isEmpty() || watchdogSeconds <= 0 || !screen) {
        std::fprintf(stderr,
                     "usage: kestrion-screen-probe RRGGBB X Y WIDTH HEIGHT WATCHDOG_SECONDS [SCREENSHOT.png]\n");
        return 2;
    }

    const QDeadlineTimer watchdog(watchdogSeconds * 1000);
    QImage seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &app, [&] {
        // The root window, as the X server shows it.
        seen = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                   .toImage()
                   .convertToFormat(QImage::Format_RGB32);
        if (const QRect patch = patchOf(seen, colour); !patch.isEmpty()) {
            const QRect onScreen = patch.translated(area.topLeft());
            std::printf("%d %d %d %d\n", onScreen.x(), onScreen.y(), onScreen.width(), onScreen.height());
            QCoreApplication::exit(0);
        } else if (watchdog.hasExpired()) {
            if (!screenshot.isEmpty())
                seen.save(screenshot);
            QCoreApplication::exit(1);
        }
    });
    look.start(lookEveryMs);
    return QGuiApplication::exec();
}
