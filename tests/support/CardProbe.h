#pragma once

// Reads a card off a picture of it on a flat backdrop: how much its shadow darkens the backdrop
// just outside it, how the shadow falls off below it, and how much its rounded corners cut.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>

#include <algorithm>
#include <cmath>

namespace fixture {

/// A flat picture of `color`, `size` in logical pixels at device pixel ratio `ratio`.
inline QImage flatBackdrop(QSize size, qreal ratio, const QColor &color)
{
    QImage picture((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    picture.fill(color);
    return picture;
}

/// How much darker than `backdrop` a pixel is, in levels of its darkest channel.
inline int darkening(QRgb pixel, const QColor &backdrop)
{
    return std::max({backdrop.red() - qRed(pixel), backdrop.green() - qGreen(pixel), backdrop.blue() - qBlue(pixel)});
}

/// The most one layer of black at `opacity` can darken `backdrop`, with a level of rounding.
inline int darkeningAllowed(const QColor &backdrop, qreal opacity)
{
    const int lightest = std::max({backdrop.red(), backdrop.green(), backdrop.blue()});
    return int(std::ceil(lightest * opacity)) + 1;
}

/// The darkest and the faintest darkening in the band 1 to 3 logical pixels outside the left,
/// right and bottom sides of `shape` (logical coordinates of `picture`), away from its rounded
/// corners.
struct ShadowBand
{
    int darkest = 0;
    int faintest = 255;
};

inline ShadowBand shadowBand(const QImage &picture, const QRectF &shape, qreal cornerRadius, const QColor &backdrop)
{
    const qreal ratio = picture.devicePixelRatio();
    ShadowBand band;
    const auto read = [&](const QRectF &logical) {
        for (int y = int(std::floor(logical.top() * ratio)); y < int(std::ceil(logical.bottom() * ratio)); ++y) {
            for (int x = int(std::floor(logical.left() * ratio)); x < int(std::ceil(logical.right() * ratio)); ++x) {
                // Only pixels whose centre lies in the band.
                if (!logical.contains((x + 0.5) / ratio, (y + 0.5) / ratio) || !picture.rect().contains(x, y))
                    continue;
                const int value = darkening(picture.pixel(x, y), backdrop);
                band.darkest = std::max(band.darkest, value);
                band.faintest = std::min(band.faintest, value);
            }
        }
    };
    const qreal top = shape.top() + cornerRadius, bottom = shape.bottom() - cornerRadius;
    read(QRectF(QPointF(shape.left() - 3, top), QPointF(shape.left() - 1, bottom)));
    read(QRectF(QPointF(shape.right() + 1, top), QPointF(shape.right() + 3, bottom)));
    read(QRectF(QPointF(shape.left() + cornerRadius, shape.bottom() + 1),
                QPointF(shape.right() - cornerRadius, shape.bottom() + 3)));
    return band;
}

/// The darkening in each device pixel straight down from the middle of `shape`'s bottom edge,
/// over `length` logical pixels.
inline QList<int> falloffBelow(const QImage &picture, const QRectF &shape, qreal length, const QColor &backdrop)
{
    const qreal ratio = picture.devicePixelRatio();
    const int x = int(std::floor(shape.center().x() * ratio));
    QList<int> values;
    for (int y = int(std::ceil(shape.bottom() * ratio)); y < int(std::ceil((shape.bottom() + length) * ratio)); ++y)
        values.append(darkening(picture.pixel(x, y), backdrop));
    return values;
}

/// The area, in logical pixels, that `card`'s top left corner is cut by its rounding, in the
/// square of `extent` from the corner: what a square corner would cover there and the card does
/// not. The card lies on black, where its shadow does not show, and is painted evenly in that
/// square and at three pixels in from its left side halfway down.
inline qreal cornerCut(const QImage &picture, const QRectF &card, qreal extent)
{
    const qreal ratio = picture.devicePixelRatio();
    const QRectF device(card.topLeft() * ratio, card.size() * ratio);
    const QPoint inside = ((QPointF(card.left() + 3, card.center().y())) * ratio).toPoint();
    const qreal fill = qRed(picture.pixel(inside));
    qreal cut = 0;
    for (int y = int(std::floor(device.top())); y < int(std::ceil(device.top() + extent * ratio)); ++y) {
        for (int x = int(std::floor(device.left())); x < int(std::ceil(device.left() + extent * ratio)); ++x) {
            const QRectF pixel = QRectF(x, y, 1, 1).intersected(device);
            const qreal square = pixel.width() * pixel.height();
            const qreal covered = std::clamp(qRed(picture.pixel(x, y)) / fill, 0.0, 1.0);
            cut += square - covered;
        }
    }
    return cut / (ratio * ratio);
}

} // namespace fixture
