#include "AppLogo.h"

#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace, as Qt's resource initialiser must be called.
static void initialiseResources()
{
    // The resources live in a static library; referencing their initialiser keeps them linked.
    Q_INIT_RESOURCE(resources);
}

QString AppLogo::resourcePath()
{
    static const bool initialised = [] {
        initialiseResources();
        return true;
    }();
    Q_UNUSED(initialised);
    return QStringLiteral(":/KestrionLogo.svg");
}

QImage AppLogo::image(int side)
{
    QSvgRenderer renderer(resourcePath());
    if (!renderer.isValid() || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, side, side));
    return image;
}
