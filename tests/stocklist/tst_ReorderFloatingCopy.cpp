// The floating copy of a dragged row as it looks: its shadow as light as its black at 0.18
// allows, and as sharp on a doubled screen as on a plain one.
#include "stocklist/ReorderFloatingCopy.h"

#include "support/CardProbe.h"

#include <QTest>

#include <set>

namespace {

const QColor backdrop(236, 238, 242);
const QSizeF rowSize(456, 54);

/// The copy of a row over a flat backdrop, as a list shows it mid-drag, in a picture at `ratio`;
/// `card` is where its card lies, scaled, in the picture.
QImage pictureOfCopy(qreal ratio, QRectF *card)
{
    QWidget layer;
    layer.resize(520, 200);
    auto *copy = new ReorderFloatingCopy(&layer);
    const QPointF centre(260, 90);
    copy->showAt(centre, rowSize, QRectF(0, 0, 520, 200));
    const QSizeF scaled = rowSize * ReorderFloatingCopy::scale;
    *card = QRectF(centre - QPointF(scaled.width(), scaled.height()) / 2, scaled);
    QImage picture = fixture::flatBackdrop(layer.size(), ratio, backdrop);
    layer.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    return picture;
}

} // namespace

class ReorderFloatingCopyTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theShadowIsAsLightAsOneLayerOfItsBlack_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("1.5x") << 1.5;
        QTest::newRow("2x") << 2.0;
    }

    void theShadowIsAsLightAsOneLayerOfItsBlack()
    {
        QFETCH(qreal, ratio);
        QRectF card;
        const QImage picture = pictureOfCopy(ratio, &card);
        const fixture::ShadowBand band = fixture::shadowBand(picture, card, 9 * ReorderFloatingCopy::scale, backdrop);
        QVERIFY2(band.darkest <= fixture::darkeningAllowed(backdrop, 0.18),
                 qPrintable(QStringLiteral("%1 levels darker").arg(band.darkest)));
        QVERIFY2(band.faintest >= 1, "the shadow does not show all along the copy");
    }

    void theShadowIsAsSharpAtEveryRatio()
    {
        // Below the copy the shadow fades out over the same logical distance at every ratio,
        // and a doubled screen shows it in twice as many steps, not in steps twice as wide.
        QRectF card;
        const QList<int> plain = fixture::falloffBelow(pictureOfCopy(1, &card), card, 24, backdrop);
        const auto fadeLength = [](const QList<int> &falloff, qreal ratio) {
            const qsizetype gone = std::find(falloff.cbegin(), falloff.cend(), 0) - falloff.cbegin();
            return qreal(gone) / ratio;
        };
        const auto steps = [](const QList<int> &falloff) {
            return std::set<int>(falloff.cbegin(), falloff.cend()).size();
        };
        QVERIFY2(fadeLength(plain, 1) > 8, "no shadow below the copy");
        for (const qreal ratio : {1.5, 2.0}) {
            const QList<int> falloff = fixture::falloffBelow(pictureOfCopy(ratio, &card), card, 24, backdrop);
            QVERIFY2(std::abs(fadeLength(falloff, ratio) - fadeLength(plain, 1)) <= 1,
                     qPrintable(QStringLiteral("fades out after %1 at %2×, %3 at 1×")
                                    .arg(fadeLength(falloff, ratio))
                                    .arg(ratio)
                                    .arg(fadeLength(plain, 1))));
            if (ratio == 2.0)
                QVERIFY2(steps(falloff) >= steps(plain) * 3 / 2,
                         qPrintable(QStringLiteral("%1 steps at 2×, %2 at 1×").arg(steps(falloff)).arg(steps(plain))));
        }
    }
};

QTEST_MAIN(ReorderFloatingCopyTest)
#include "tst_ReorderFloatingCopy.moc"
