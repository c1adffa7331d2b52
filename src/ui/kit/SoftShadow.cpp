#include "SoftShadow.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int rings = 7;

// Rings of falling opacity, each the shape grown a little and moved down, minus the shape.
void paintRings(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal opacity, qreal blur, qreal offsetY)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF base = shape.translated(0, offsetY);
    // Only around the shape: a translucent shape must show what lies under it, not its shadow.
    QPainterPath inside;
    inside.addRoundedRect(shape, cornerRadius, cornerRadius);
    // The rings overlap towards the middle, so each gets a share that adds up to about `opacity`
    // under the shape and fades to nothing `blur / 2` outside it.
    QColor ring(Qt::black);
    ring.setAlphaF(opacity * 1.5 / rings);
    painter.setBrush(ring);
    for (int i = rings; i >= 1; --i) {
        const qreal spread = blur / 2 * i / rings;
        QPainterPath around;
        around.addRoundedRect(base.adjusted(-spread, -spread, spread, spread), cornerRadius + spread,
                              cornerRadius + spread);
        painter.drawPath(around.subtracted(inside));
    }
    painter.restore();
}

bool isWhole(qreal value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

// A shadow is the same along a shape's straight sides, so one painted for a small shape is cut
// into corners and sides and stretched to any size: a tall card costs eight image copies per
// paint instead of seven path subtractions over its whole outline.
struct NineSlice
{
    int pad = 0; // image edge to shape edge, left, right and top
    int offset = 0; // how far down the shadow falls
    int corner = 0; // the rounded corner's extent
    int middle = 2; // the prototype's straight stretch
    QImage image;

    static NineSlice shaped(qreal cornerRadius, qreal blur, qreal offsetY)
    {
        NineSlice slice;
        slice.pad = int(std::ceil(blur / 2 + 1));
        slice.offset = int(std::round(offsetY));
        slice.corner = int(std::ceil(cornerRadius));
        return slice;
    }
    int left() const { return pad + corner; }
    int top() const { return pad + offset + corner; }
    int bottom() const { return pad + offset + corner; }
    QSize shapeSize() const { return {2 * corner + middle, offset + 2 * corner + middle}; }
    QSize imageSize() const { return shapeSize() + QSize(2 * pad, 2 * pad + offset); }
};

struct NineSliceKey
{
    qreal cornerRadius, opacity, blur, offsetY, dpr;
    friend bool operator==(const NineSliceKey &, const NineSliceKey &) = default;
};

size_t qHash(const NineSliceKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.cornerRadius, key.opacity, key.blur, key.offsetY, key.dpr);
}

const NineSlice &nineSlice(const NineSliceKey &key)
{
    // A handful of shadow styles exist; nothing to evict.
    static QHash<NineSliceKey, NineSlice> cache;
    auto found = cache.find(key);
    if (found != cache.end())
        return *found;
    NineSlice slice = NineSlice::shaped(key.cornerRadius, key.blur, key.offsetY);
    const QSize size = slice.imageSize();
    slice.image = QImage(QSize(int(std::ceil(size.width() * key.dpr)), int(std::ceil(size.height() * key.dpr))),
                         QImage::Format_ARGB32_Premultiplied);
    slice.image.setDevicePixelRatio(key.dpr);
    slice.image.fill(Qt::transparent);
    QPainter painter(&slice.image);
    paintRings(painter, QRectF(QPointF(slice.pad, slice.pad), QSizeF(slice.shapeSize())), key.cornerRadius, key.opacity,
               key.blur, key.offsetY);
    painter.end();
    return *cache.insert(key, slice);
}

void drawNineSlice(QPainter &painter, const NineSlice &slice, const QRectF &shape)
{
    const qreal dpr = slice.image.devicePixelRatio();
    const QSizeF image = QSizeF(slice.imageSize());
    const QRectF target(shape.left() - slice.pad, shape.top() - slice.pad, shape.width() + 2 * slice.pad,
                        shape.height() + 2 * slice.pad + slice.offset);
    const qreal sourceXs[] = {0, qreal(slice.left()), image.width() - slice.left(), image.width()};
    const qreal sourceYs[] = {0, qreal(slice.top()), image.height() - slice.bottom(), image.height()};
    const qreal targetXs[] = {target.left(), target.left() + slice.left(), target.right() - slice.left(),
                              target.right()};
    const qreal targetYs[] = {target.top(), target.top() + slice.top(), target.bottom() - slice.bottom(),
                              target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue; // under the shape: nothing
            const QRectF to(QPointF(targetXs[column], targetYs[row]), QPointF(targetXs[column + 1], targetYs[row + 1]));
            const QRectF from(QPointF(sourceXs[column] * dpr, sourceYs[row] * dpr),
                              QPointF(sourceXs[column + 1] * dpr, sourceYs[row + 1] * dpr));
            painter.drawImage(to, slice.image, from);
        }
    }
}

} // namespace

void paintSoftShadow(QPainter &painter, const QRectF &shape, qreal cornerRadius, qreal opacity, qreal blur,
                     qreal offsetY)
{
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const NineSliceKey key{cornerRadius, opacity, blur, offsetY, dpr};
    const bool plain = painter.transform().type() <= QTransform::TxTranslate && isWhole(offsetY)
        && isWhole(shape.left()) && isWhole(shape.top()) && isWhole(shape.width()) && isWhole(shape.height());
    const QSize smallest = NineSlice::shaped(cornerRadius, blur, offsetY).shapeSize();
    if (!plain || shape.width() < smallest.width() || shape.height() < smallest.height()) {
        paintRings(painter, shape, cornerRadius, opacity, blur, offsetY);
        return;
    }
    drawNineSlice(painter, nineSlice(key), shape);
}

QRectF softShadowBounds(const QRectF &shape, qreal blur, qreal offsetY)
{
    const qreal spread = blur / 2 + 1;
    return shape.translated(0, offsetY).adjusted(-spread, -spread, spread, spread);
}
