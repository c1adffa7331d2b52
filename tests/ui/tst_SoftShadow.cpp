#include "ui/kit/SoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

struct Shadow
{
    QRectF shape;
    qreal cornerRadius, opacity, blur, offsetY;
};

} // namespace

Q_DECLARE_METATYPE(Shadow)

namespace {

QImage canvasFor(const QRectF &bounds, qreal dpr)
{
    QImage canvas((bounds.size() * dpr).toSize() + QSize(40, 40) * dpr, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(dpr);
    canvas.fill(Qt::transparent);
    return canvas;
}

int largestDifference(const QImage &a, const QImage &b, QPoint *where)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto *lineA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *lineB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int difference =
                qMax(qAbs(qAlpha(lineA[x]) - qAlpha(lineB[x])), qAbs(qGray(lineA[x]) - qGray(lineB[x])));
            if (difference > largest) {
                largest = difference;
                *where = {x, y};
            }
        }
    }
    return largest;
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
        const Shadow card{QRectF(20, 20, 680, 2400), 24, 0.035, 14, 6};
        QTest::newRow("a tall card") << card << 1.0;
        QTest::newRow("a tall card on a doubled screen") << card << 2.0;
        QTest::newRow("the smallest card cut in slices") << Shadow{QRectF(20, 20, 50, 56), 24, 0.035, 14, 6} << 1.0;
        QTest::newRow("a card smaller than its corners") << Shadow{QRectF(20, 20, 40, 40), 24, 0.035, 14, 6} << 1.0;
        QTest::newRow("the sidebar's logo tile") << Shadow{QRectF(36, 28, 64, 64), 16, 0.18, 14, 8} << 1.0;
    }

    void aShadowLooksTheSameAtAnySizeAndScale()
    {
        QFETCH(Shadow, shadow);
        QFETCH(qreal, dpr);
        const QRectF bounds = softShadowBounds(shadow.shape, shadow.blur, shadow.offsetY);

        QImage fast = canvasFor(bounds, dpr);
        {
            QPainter painter(&fast);
            paintSoftShadow(painter, shadow.shape, shadow.cornerRadius, shadow.opacity, shadow.blur, shadow.offsetY);
        }
        // Under a transform other than a move the shadow is painted ring by ring: the reference.
        QImage reference = canvasFor(bounds, dpr);
        {
            QPainter painter(&reference);
            painter.scale(1 + 1e-9, 1);
            paintSoftShadow(painter, shadow.shape, shadow.cornerRadius, shadow.opacity, shadow.blur, shadow.offsetY);
        }

        QPoint where;
        const int difference = largestDifference(fast, reference, &where);
        QVERIFY2(
            difference <= 1,
            qPrintable(
                QStringLiteral("off by %1 at %2,%3 (device pixels)").arg(difference).arg(where.x()).arg(where.y())));
        // Something was painted, and nothing past the bounds that are repainted when the shape moves.
        const QRect inside = QRectF(bounds.topLeft() * dpr, bounds.size() * dpr).toAlignedRect();
        bool painted = false;
        for (int y = 0; y < fast.height(); ++y) {
            for (int x = 0; x < fast.width(); ++x) {
                if (qAlpha(fast.pixel(x, y)) == 0)
                    continue;
                painted = true;
                QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("painted at %1,%2").arg(x).arg(y)));
            }
        }
        QVERIFY(painted);
    }
};

QTEST_GUILESS_MAIN(SoftShadowTest)
#include "tst_SoftShadow.moc"
