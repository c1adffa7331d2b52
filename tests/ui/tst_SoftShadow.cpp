/*
 * Checks SoftShadow's painted pixels against a reference built independently, pixel by pixel. Each
 * row's shape is painted through SoftShadow::paint onto a transparent canvas sized from the
 * style's bounds. expectedAlpha then rebuilds the shadow by rasterising the moved and unmoved
 * rounded rectangles, blurring the moved one with a separable Gaussian and clearing it beneath the
 * shape. The first test allows one alpha step of difference per device pixel and requires every
 * painted pixel to lie inside bounds(). The second test requires a shadow drawn through a painter
 * transform to equal, exactly, one drawn with the geometry scaled by hand.
 */
#include "ui/kit/SoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <vector>

namespace {

// Bundles one test case in logical pixels; style() turns opacity, radius and offsetY into a black
// SoftShadow that is moved only downwards.
struct Shadow
{
    QRectF shape;
    qreal cornerRadius, opacity, radius, offsetY;

    SoftShadow style() const { return {QColor::fromRgbF(0, 0, 0, float(opacity)), radius, QPointF(0, offsetY)}; }
};

} // namespace

Q_DECLARE_METATYPE(Shadow)

namespace {

// Starts the canvas at the origin and reaches 20 logical pixels past the bounds' bottom-right, in
// device pixels; e.g. a bottom-right of (750, 470) at 1.5 gives (770, 490) × 1.5 = 1155 × 735.
QImage canvasFor(const QRectF &bounds, qreal dpr)
{
    QImage canvas(((bounds.bottomRight() + QPointF(20, 20)) * dpr).toPoint().x(),
                  ((bounds.bottomRight() + QPointF(20, 20)) * dpr).toPoint().y(), QImage::Format_ARGB32_Premultiplied);
    // Painting uses logical coordinates while the pixels are device pixels, which is the split
    // expectedAlpha reproduces by scaling by hand.
    canvas.setDevicePixelRatio(dpr);
    // A new QImage's pixels are uninitialised, so they are cleared before anything is painted.
    canvas.fill(Qt::transparent);
    return canvas;
}

/// The coverage of a rounded rectangle in device pixels, from 0 to 1.
std::vector<double> coverage(QSize size, const QRectF &rect, qreal corner)
{
    // With a black brush on an alpha-only image, each pixel's alpha is exactly the shape's
    // antialiased coverage.
    QImage mask(size, QImage::Format_Alpha8);
    mask.fill(0);
    QPainter painter(&mask);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(rect, corner, corner);
    painter.end();
    std::vector<double> values;
    values.reserve(size_t(size.width()) * size.height());
    // Row-major, index y * width + x, the same layout used by `at` and by the comparison loop.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            values.push_back(qAlpha(mask.pixel(x, y)) / 255.0);
    return values;
}

/// What the shadow is, worked out the slow way on the canvas's pixels: the moved shape blurred
/// with a Gaussian of half the radius, out to four deviations, nowhere under the shape, as
/// strong as the colour's alpha at most.
std::vector<int> expectedAlpha(const Shadow &shadow, QSize size, qreal dpr)
{
    // The reference canvas carries no pixel ratio, so the shape, corner and offset are scaled into
    // device pixels here.
    const QRectF shape(shadow.shape.topLeft() * dpr, shadow.shape.size() * dpr);
    const qreal corner = shadow.cornerRadius * dpr;
    const std::vector<double> cast = coverage(size, shape.translated(0, shadow.offsetY * dpr), corner);
    // The unmoved shape is kept so the shadow can be cut away beneath it.
    const std::vector<double> under = coverage(size, shape, corner);
    // Deviation is half the radius in device pixels; e.g. radius 14 at ratio 1 gives 7, a reach of
    // ceil(28) = 28 and a 57-tap kernel.
    const qreal deviation = shadow.radius / 2 * dpr;
    const int reach = int(std::ceil(4 * deviation));
    std::vector<double> kernel;
    double total = 0;
    // Dividing by the summed weights makes the kernel add to 1, so full coverage blurs to full
    // coverage away from the edges.
    for (int i = -reach; i <= reach; ++i)
        total += kernel.emplace_back(std::exp(-i * i / (2 * deviation * deviation)));
    const int width = size.width(), height = size.height();
    auto at = [width](int x, int y) { return size_t(y) * width + x; };
    std::vector<double> across(cast.size()), both(cast.size());
    // Horizontal pass: taps are clamped to the row, so pixels past the canvas count as empty while
    // the full total still divides.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int i = std::max(-reach, -x); i <= std::min(reach, width - 1 - x); ++i)
                across[at(x, y)] += cast[at(x + i, y)] * kernel[size_t(i + reach)] / total;
    // Vertical pass over the horizontal result, with x innermost so each step walks a contiguous
    // row.
    for (int y = 0; y < height; ++y)
        for (int i = std::max(-reach, -y); i <= std::min(reach, height - 1 - y); ++i)
            for (int x = 0; x < width; ++x)
                both[at(x, y)] += across[at(x, y + i)] * kernel[size_t(i + reach)] / total;
    std::vector<int> alpha(cast.size());
    // The colour's alpha on a 0–255 scale; opacity 0.18 gives about 46.
    const int darkest = qAlpha(shadow.style().color.rgba());
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = int(std::lround(darkest * both[i] * (1 - under[i])));
    return alpha;
}

} // namespace

class SoftShadowTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aShadowLooksTheSameAtAnySizeAndScale_data()
    {
        QTest::addColumn<Shadow>("shadow");
        QTest::addColumn<qreal>("dpr");
        // Rows are shape, corner radius, opacity, blur radius and downward offset, then the pixel
        // ratio; fractional sizes and ratio 1.5 put edges between device pixels, and a corner of
        // 24 on a 40 × 40 shape exceeds half its size.
        const Shadow card{QRectF(40, 40, 680, 400), 24, 0.035, 14, 6};
        QTest::newRow("a tall card") << card << 1.0;
        QTest::newRow("a card at one and a half") << Shadow{QRectF(40, 40, 301, 203), 24, 0.035, 14, 6} << 1.5;
        QTest::newRow("a card on a doubled screen") << Shadow{QRectF(40, 40, 300, 260), 24, 0.035, 14, 6} << 2.0;
        QTest::newRow("the smallest card cut in slices") << Shadow{QRectF(40, 40, 110, 120), 24, 0.035, 14, 6} << 1.0;
        QTest::newRow("a card smaller than its corners") << Shadow{QRectF(40, 40, 40, 40), 24, 0.035, 14, 6} << 1.0;
        QTest::newRow("the sidebar's logo tile") << Shadow{QRectF(36, 28, 64, 64), 16, 0.18, 14, 8} << 1.0;
        const Shadow copy{QRectF(30, 30, 467.25, 55.25), 9.25, 0.18, 9, 4};
        QTest::newRow("a dragged row") << copy << 1.0;
        QTest::newRow("a dragged row on a doubled screen") << copy << 2.0;
        QTest::newRow("a chart's tooltip at one and a half") << Shadow{QRectF(30, 30, 164, 91), 9, 0.14, 8, 3} << 1.5;
    }

    void aShadowLooksTheSameAtAnySizeAndScale()
    {
        QFETCH(Shadow, shadow);
        QFETCH(qreal, dpr);
        const QRectF bounds = shadow.style().bounds(shadow.shape);
        // The canvas starts at the origin, so bounds reaching negative coordinates would clip the
        // shadow and void the check.
        QVERIFY(bounds.left() >= 0 && bounds.top() >= 0);

        QImage painted = canvasFor(bounds, dpr);
        {
            QPainter painter(&painted);
            // The painter lives in its own block so it has ended before the pixels are read.
            shadow.style().paint(painter, shadow.shape, shadow.cornerRadius);
        }
        const std::vector<int> expected = expectedAlpha(shadow, painted.size(), dpr);

        // The worst pixel is tracked so a failure reports where the shadow differs most.
        int largest = 0;
        QPoint where;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                const int difference =
                    std::abs(qAlpha(painted.pixel(x, y)) - expected[size_t(y) * painted.width() + x]);
                if (difference > largest) {
                    largest = difference;
                    where = {x, y};
                }
            }
        }
        QVERIFY2(largest <= 1,
                 qPrintable(
                     QStringLiteral("off by %1 at %2,%3 (device pixels)").arg(largest).arg(where.x()).arg(where.y())));

        // Something was painted, and nothing past the bounds that are repainted when the shape moves.
        const QRect inside = QRectF(bounds.topLeft() * dpr, bounds.size() * dpr).toAlignedRect();
        bool visible = false;
        for (int y = 0; y < painted.height(); ++y) {
            for (int x = 0; x < painted.width(); ++x) {
                if (qAlpha(painted.pixel(x, y)) == 0)
                    continue;
                visible = true;
                QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("painted at %1,%2").arg(x).arg(y)));
            }
        }
        // Guards against a paint that draws nothing passing the bounds check trivially.
        QVERIFY(visible);
    }

    void aShadowIsTheSameWhereverThePainterMovesOrScalesIt_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::addColumn<QPointF>("shift");
        QTest::newRow("moved by fractions of a pixel") << 1.0 << QPointF(0.5, 0.25);
        QTest::newRow("scaled by the dragged copy's 1.025") << 1.025 << QPointF(0, 0);
        QTest::newRow("scaled by two") << 2.0 << QPointF(0, 0);
    }

    void aShadowIsTheSameWhereverThePainterMovesOrScalesIt()
    {
        // The same shape reached through the painter's transform or given in its own pixels:
        // the same shadow, pixel for pixel.
        QFETCH(qreal, scale);
        QFETCH(QPointF, shift);
        const SoftShadow style{QColor::fromRgbF(0, 0, 0, 0.18f), 9, QPointF(0, 4)};
        const QRectF shape(40, 40, 300, 54);
        QImage transformed(500, 160, QImage::Format_ARGB32_Premultiplied);
        transformed.fill(Qt::transparent);
        // Implicit sharing makes both images start transparent, and each detaches when its painter
        // writes to it.
        QImage direct = transformed;
        {
            QPainter painter(&transformed);
            painter.translate(shift);
            painter.scale(scale, scale);
            style.paint(painter, shape, 9);
        }
        {
            QPainter painter(&direct);
            // Radius, offset, shape and corner are mapped by the same scale and shift that the
            // painter's transform applies to the other image.
            const SoftShadow scaled{style.color, style.radius * scale, style.offset * scale};
            scaled.paint(painter, QRectF(shape.topLeft() * scale + shift, shape.size() * scale), 9 * scale);
        }
        // Comparing QImages requires every pixel to be identical, with no tolerance.
        QCOMPARE(transformed, direct);
    }
};

QTEST_GUILESS_MAIN(SoftShadowTest)
#include "tst_SoftShadow.moc"
