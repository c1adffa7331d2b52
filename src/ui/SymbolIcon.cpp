#include "SymbolIcon.h"

#include <QFile>
#include <QIconEngine>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

#include <cmath>

static void initialiseResources()
{
    // The resources live in a static library; referencing their initialiser keeps them linked.
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

QImage tintedImage(const QString &path, const QSize &pixelSize, const QColor &color)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Keep the symbol's aspect ratio, centred in the square the caller asked for.
    QSizeF drawn = renderer.defaultSize().isEmpty()
        ? QSizeF(pixelSize)
        : QSizeF(renderer.defaultSize()).scaled(pixelSize, Qt::KeepAspectRatio);
    QRectF target(QPointF((pixelSize.width() - drawn.width()) / 2.0, (pixelSize.height() - drawn.height()) / 2.0),
                  drawn);
    renderer.render(&painter, target);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

class TintedSymbolEngine final : public QIconEngine
{
public:
    TintedSymbolEngine(QString name, QColor color)
        : m_name(std::move(name))
        , m_color(color)
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, dpr));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.4f);
        return SymbolIcon::pixmap(m_name, size, color, scale);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(22, 22), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QIconEngine *clone() const override { return new TintedSymbolEngine(m_name, m_color); }
    QString key() const override { return QStringLiteral("KestrionSymbol"); }
    // No iconName(): tray hosts and other consumers take a name for an icon-theme entry,
    // which none of our symbols is, and would look it up instead of using our pixels.

private:
    QString m_name;
    QColor m_color;
};

} // namespace

QString SymbolIcon::resourcePath(const QString &name)
{
    return QStringLiteral(":/symbols/") + name + QStringLiteral(".svg");
}

bool SymbolIcon::exists(const QString &name)
{
    initialiseResources();
    // Names come from code, but keep them inside the symbol folder all the same.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    return QFile::exists(resourcePath(name));
}

QPixmap SymbolIcon::pixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio)
{
    if (size.isEmpty())
        return {};
    const qreal dpr = devicePixelRatio > 0 ? devicePixelRatio : 1.0;
    // Widgets ask again on every paint; the SVG is rendered once per look.
    const QString key = QStringLiteral("kestrion-symbol/%1/%2x%3/%4/%5")
                            .arg(name)
                            .arg(size.width())
                            .arg(size.height())
                            .arg(color.rgba64(), 16, 16)
                            .arg(dpr);
    QPixmap result;
    if (QPixmapCache::find(key, &result))
        return result;
    if (!exists(name))
        return {};
    const QSize pixelSize(qMax(1, int(std::lround(size.width() * dpr))),
                          qMax(1, int(std::lround(size.height() * dpr))));
    result = QPixmap::fromImage(tintedImage(resourcePath(name), pixelSize, color));
    result.setDevicePixelRatio(dpr);
    QPixmapCache::insert(key, result);
    return result;
}

QIcon SymbolIcon::icon(const QString &name, const QColor &color)
{
    if (!exists(name))
        return {};
    return QIcon(new TintedSymbolEngine(name, color));
}
