#include "SoftShadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

/// Places and sizes are kept in quarters of a pixel: finer than anyone sees, and coarse enough
/// that a shape moving by fractions of a pixel reuses a handful of pictures.
constexpr int quarter = 4;

int quarters(qreal pixels)
{
    return int(std::lround(pixels * quarter));
}

int wholePixels(int inQuarters)
{
    return inQuarters >= 0 ? inQuarters / quarter : -((-inQuarters + quarter - 1) / quarter);
}

/// How far past its shape a blur of this deviation reaches, in whole pixels.
int blurReach(qreal deviation)
{
    return int(std::ceil(3 * deviation));
}

/// Everything one picture of a shadow depends on, in quarters of a pixel of the target. The
/// shape's edges are counted from the whole pixel its first edge lies in, so the picture holds
/// the shape exactly where it falls between pixels.
struct PictureKey
{
    QRgb color = 0;
    int deviation = 0;
    int corner = 0;
    int offsetX = 0;
    int offsetY = 0;
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    friend bool operator==(const PictureKey &, const PictureKey &) = default;
};

size_t qHash(const PictureKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.color, key.deviation, key.corner, key.offsetX, key.offsetY, key.left, key.right,
                      key.top, key.bottom);
}

/// One direction of a picture: where the shape lies in it and how it maps onto the target.
/// Along a shape long enough, the shadow no longer changes between its ends: the picture then
/// holds a short shape, its ends as they are and one pixel of the middle, which is stretched
/// over the target's middle.
struct Axis
{
    int origin = 0; // the target pixel of the shape's first edge
    int first = 0; // the shape's edges, in quarters from origin
    int last = 0;
    int ends = 0; // sliced: pixels of each end past origin and before the last edge; 0: whole
    int middle = 0; // sliced: target pixels the middle pixel covers
    int pad = 0; // picture pixels before origin
    int length = 0; // picture pixels

    static Axis of(qreal from, qreal to, int offset, int corner, int deviation)
    {
        const qreal offsetPixels = qreal(offset) / quarter;
        const qreal deviationPixels = qreal(deviation) / quarter;
        const int fromQuarters = quarters(from);
        Axis axis;
        axis.origin = wholePixels(fromQuarters);
        axis.first = fromQuarters - axis.origin * quarter;
        axis.last = quarters(to) - axis.origin * quarter;
        // Past this the curve of the corner, the blur and the offset leave the shadow unchanged.
        const int ends = int(std::ceil(qreal(corner) / quarter + 3 * deviationPixels + std::abs(offsetPixels))) + 2;
        const int span = wholePixels(axis.last);
        if (span - 2 * ends >= 1) {
            axis.ends = ends;
            axis.middle = span - 2 * ends;
            axis.last -= axis.middle * quarter - quarter;
        }
        // The antialiased edge takes one pixel more.
        const int reach = blurReach(deviationPixels) + 1;
        axis.pad = reach + int(std::ceil(std::max(0.0, -offsetPixels)));
        axis.length = axis.pad + int(std::ceil(qreal(axis.last) / quarter + std::max(0.0, offsetPixels))) + reach + 1;
        return axis;
    }

    qreal firstEdge() const { return pad + qreal(first) / quarter; }
    qreal lastEdge() const { return pad + qreal(last) / quarter; }

    struct Span
    {
        int from, fromLength, to, toLength;
    };
    using Spans = QVarLengthArray<Span, 3>;

    /// The picture's pieces in this direction and where they go on the target.
    Spans spans() const
    {
        const int start = origin - pad;
        if (ends == 0)
            return {{0, length, start, length}};
        const int head = pad + ends;
        const int tail = length - head - 1;
        return {{0, head, start, head}, {head, 1, start + head, middle}, {head + 1, tail, start + head + middle, tail}};
    }

    /// The parts of a span drawn one to one that lie outside the shape where its sides run
    /// straight: under it, the picture is empty.
    Spans outsideShape(const Span &span) const
    {
        const int under = int(std::ceil(firstEdge())), past = int(std::floor(lastEdge()));
        if (past <= under)
            return {span};
        Spans parts;
        const auto keep = [&](int from, int to) {
            from = std::max(from, span.from);
            to = std::min(to, span.from + span.fromLength);
            if (to > from)
                parts.append({from, to - from, span.to + from - span.from, to - from});
        };
        keep(span.from, under);
        keep(past, span.from + span.fromLength);
        return parts;
    }
};

/// The antialiased coverage of a rounded rectangle, one value from 0 to 1 per pixel.
std::vector<float> coverage(QSize size, const QRectF &shape, qreal corner)
{
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(shape, corner, corner);
    }
    std::vector<float> values(size_t(size.width()) * size.height());
    for (int y = 0; y < size.height(); ++y) {
        const uchar *line = mask.constScanLine(y);
        for (int x = 0; x < size.width(); ++x)
            values[size_t(y) * size.width() + x] = line[x] / 255.0f;
    }
    return values;
}

/// Blurs `values` (width × height) with a Gaussian of `deviation` pixels; nothing lies outside.
void blur(std::vector<float> &values, int width, int height, qreal deviation)
{
    const int reach = blurReach(deviation);
    if (reach == 0)
        return;
    std::vector<float> weights(size_t(2 * reach + 1));
    float sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        weights[size_t(i + reach)] = float(std::exp(-qreal(i * i) / (2 * deviation * deviation)));
        sum += weights[size_t(i + reach)];
    }
    for (float &weight : weights)
        weight /= sum;
    std::vector<float> passed(values.size(), 0.0f);
    // Across, then down.
    for (int y = 0; y < height; ++y) {
        const float *in = &values[size_t(y) * width];
        float *out = &passed[size_t(y) * width];
        for (int x = 0; x < width; ++x) {
            if (in[x] == 0)
                continue;
            const int from = std::max(0, x - reach), to = std::min(width - 1, x + reach);
            for (int i = from; i <= to; ++i)
                out[i] += in[x] * weights[size_t(i - x + reach)];
        }
    }
    std::fill(values.begin(), values.end(), 0.0f);
    for (int y = 0; y < height; ++y) {
        const int from = std::max(0, y - reach), to = std::min(height - 1, y + reach);
        const float *in = &passed[size_t(y) * width];
        for (int i = from; i <= to; ++i) {
            const float weight = weights[size_t(i - y + reach)];
            float *out = &values[size_t(i) * width];
            for (int x = 0; x < width; ++x)
                out[x] += in[x] * weight;
        }
    }
}

QImage render(const PictureKey &key, const Axis &across, const Axis &down)
{
    const QSize size(across.length, down.length);
    const qreal corner = qreal(key.corner) / quarter;
    const QRectF shape(QPointF(across.firstEdge(), down.firstEdge()), QPointF(across.lastEdge(), down.lastEdge()));
    std::vector<float> shadow =
        coverage(size, shape.translated(qreal(key.offsetX) / quarter, qreal(key.offsetY) / quarter), corner);
    blur(shadow, size.width(), size.height(), qreal(key.deviation) / quarter);
    const std::vector<float> hole = coverage(size, shape, corner);

    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    const float alpha = qAlpha(key.color) / 255.0f;
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            const size_t at = size_t(y) * size.width() + x;
            const float strength = std::clamp(shadow[at], 0.0f, 1.0f) * (1 - hole[at]) * alpha;
            line[x] = qPremultiply(
                qRgba(qRed(key.color), qGreen(key.color), qBlue(key.color), int(std::lround(strength * 255))));
        }
    }
    return picture;
}

} // namespace

void SoftShadow::paint(QPainter &painter, const QRectF &shape, qreal cornerRadius) const
{
    if (color.alpha() == 0 || shape.isEmpty())
        return;
    // Drawn in the target's own pixels where the painter only moves and scales evenly (always,
    // in practice); otherwise in pixels of about the target's size, through its transform.
    const QTransform toDevice = painter.deviceTransform();
    const bool even =
        toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 && qFuzzyCompare(toDevice.m11(), toDevice.m22());
    const qreal scale = even ? toDevice.m11() : std::sqrt(std::abs(toDevice.determinant()));
    if (scale <= 0)
        return;
    const QRectF pixels = even ? toDevice.mapRect(shape) : QRectF(shape.topLeft() * scale, shape.size() * scale);

    PictureKey key;
    key.color = color.rgba();
    key.deviation = quarters(radius / 2 * scale);
    key.corner = quarters(std::min(cornerRadius * scale, std::min(pixels.width(), pixels.height()) / 2));
    key.offsetX = quarters(offset.x() * scale);
    key.offsetY = quarters(offset.y() * scale);
    const Axis across = Axis::of(pixels.left(), pixels.right(), key.offsetX, key.corner, key.deviation);
    const Axis down = Axis::of(pixels.top(), pixels.bottom(), key.offsetY, key.corner, key.deviation);
    key.left = across.first;
    key.right = across.last;
    key.top = down.first;
    key.bottom = down.last;

    // A handful of shadows, at one or two ratios each: small pictures, rarely made.
    static QCache<PictureKey, QImage> pictures(32 * 1024 * 1024);
    const QImage *picture = pictures.object(key);
    QImage made;
    if (!picture) {
        made = render(key, across, down);
        if (made.sizeInBytes() < pictures.maxCost())
            pictures.insert(key, new QImage(made), made.sizeInBytes());
        picture = &made;
    }

    painter.save();
    if (even) {
        painter.setWorldTransform(QTransform());
        painter.setWorldTransform(painter.deviceTransform().inverted());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    } else {
        painter.scale(1 / scale, 1 / scale);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    }
    const auto columns = across.spans();
    const auto rows = down.spans();
    for (qsizetype row = 0; row < rows.size(); ++row) {
        for (qsizetype column = 0; column < columns.size(); ++column) {
            if (row == 1 && column == 1)
                continue; // under the shape: nothing
            // Along a side, most of the piece lies under the shape too.
            const auto xs = row == 1 ? across.outsideShape(columns[column]) : Axis::Spans{columns[column]};
            const auto ys = column == 1 ? down.outsideShape(rows[row]) : Axis::Spans{rows[row]};
            for (const Axis::Span &x : xs) {
                for (const Axis::Span &y : ys)
                    painter.drawImage(QRectF(x.to, y.to, x.toLength, y.toLength), *picture,
                                      QRectF(x.from, y.from, x.fromLength, y.fromLength));
            }
        }
    }
    painter.restore();
}

QRectF SoftShadow::bounds(const QRectF &shape) const
{
    // Three deviations of blur, a pixel of antialiasing and the rounding to whole pixels.
    const qreal spread = 1.5 * radius + 3;
    return shape.translated(offset).adjusted(-spread, -spread, spread, spread);
}
