// A chart's hover card as it looks on the chart: its shadow as light as its black at 0.14
// allows at every ratio, and nothing painted outside what the chart repaints for it.
#include "detail/ChartTooltipCard.h"

#include "support/CardProbe.h"

#include <QPainter>
#include <QTest>

class ChartTooltipCardTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theShadowIsAsLightAsOneLayerOfItsBlack_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("backdrop");
        for (const qreal ratio : {1.0, 1.5, 2.0}) {
            QTest::addRow("light, %gx", ratio) << ratio << false << QColor(246, 247, 250);
            QTest::addRow("dark, %gx", ratio) << ratio << true << QColor(58, 60, 66);
        }
    }

    void theShadowIsAsLightAsOneLayerOfItsBlack()
    {
        QFETCH(qreal, ratio);
        QFETCH(bool, dark);
        QFETCH(QColor, backdrop);
        const ChartTooltipCard card(
            QStringLiteral("2024/02/22"),
            {{QStringLiteral("开"), QStringLiteral("1,432.32"), QStringLiteral("高"), QStringLiteral("1,458.06"),
              QColor(194, 64, 69)},
             {QStringLiteral("成交量"), QString(), QString(), QStringLiteral("254.24 万"), QColor(194, 64, 69)}},
            184, 5, dark);
        const QPointF centre(120, 90);
        QImage picture = fixture::flatBackdrop(QSize(240, 200), ratio, backdrop);
        {
            QPainter painter(&picture);
            card.paint(painter, centre);
        }
        const fixture::ShadowBand band = fixture::shadowBand(picture, card.rect(centre), 9, backdrop);
        QVERIFY2(band.darkest <= fixture::darkeningAllowed(backdrop, 0.14),
                 qPrintable(QStringLiteral("%1 levels darker").arg(band.darkest)));
        QVERIFY2(band.faintest >= 1, "the shadow does not show all along the card");

        // The chart repaints the card's painted rectangle when it moves: it holds every pixel.
        const QRectF painted = card.paintedRect(centre);
        const QRect inside = QRectF(painted.topLeft() * ratio, painted.size() * ratio).toAlignedRect();
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != backdrop.rgb())
                    QVERIFY2(inside.contains(x, y), qPrintable(QStringLiteral("painted at %1,%2").arg(x).arg(y)));
    }
};

QTEST_MAIN(ChartTooltipCardTest)
#include "tst_ChartTooltipCard.moc"
