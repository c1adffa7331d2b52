/*
 * Tests SymbolIcon's lookup by name, tinting and caching. Known names give non-null icons. Empty,
 * unknown and path-like names give null icons and pixmaps. Rendered pixmaps have the requested
 * size and pixel ratio, and their solid pixels carry only the requested colour. Asking again with
 * the same name, size, colour and ratio returns the same pixmap by cacheKey, and a change in any
 * one of them gives a different pixmap.
 */
#include "ui/SymbolIcon.h"

#include <QGuiApplication>
#include <QImage>
#include <QTest>

namespace {
/// The colours of every pixel that is not fully transparent.
QSet<QRgb> paintedColors(const QImage &image)
{
    QSet<QRgb> colors;
    // Non-premultiplied ARGB32 keeps the RGB equal to the tint rather than scaled by alpha.
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y)
        for (int x = 0; x < plain.width(); ++x)
            if (qAlpha(plain.pixel(x, y)) == 255)
                colors.insert(plain.pixel(x, y) & 0xffffff);
    return colors;
}
} // namespace

class SymbolIconTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shippedSymbolsExist_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("tray") << QStringLiteral("chart.line.uptrend.xyaxis");
    }

    void shippedSymbolsExist()
    {
        QFETCH(QString, name);
        QVERIFY(SymbolIcon::exists(name));
        QVERIFY(!SymbolIcon::icon(name, Qt::black).isNull());
    }

    void unknownNamesGiveNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("unknown") << QStringLiteral("no.such.symbol");
        // A relative path is refused like any other unknown name.
        QTest::newRow("path") << QStringLiteral("../KestrionLogo");
    }

    void unknownNamesGiveNothing()
    {
        QFETCH(QString, name);
        QVERIFY(!SymbolIcon::exists(name));
        QVERIFY(SymbolIcon::icon(name, Qt::black).isNull());
        QVERIFY(SymbolIcon::pixmap(name, QSize(16, 16), Qt::black).isNull());
    }

    void paintsInTheColourAskedFor_data()
    {
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("dpr");
        QTest::newRow("red") << QColor(200, 30, 40) << 1.0;
        QTest::newRow("white at 2x") << QColor(Qt::white) << 2.0;
    }

    void paintsInTheColourAskedFor()
    {
        QFETCH(QColor, color);
        QFETCH(qreal, dpr);
        const QPixmap pixmap =
            SymbolIcon::pixmap(QStringLiteral("chart.line.uptrend.xyaxis"), QSize(22, 22), color, dpr);
        // The pixmap is sized in device pixels; e.g. 22 × 22 at ratio 2 gives 44 × 44.
        QCOMPARE(pixmap.size(), QSize(22, 22) * dpr);
        QCOMPARE(pixmap.devicePixelRatio(), dpr);
        // Solid pixels exist and all carry exactly the tint: the black source never shows.
        QCOMPARE(paintedColors(pixmap.toImage()), QSet<QRgb>{color.rgb() & 0xffffff});

        const QIcon icon = SymbolIcon::icon(QStringLiteral("chart.line.uptrend.xyaxis"), color);
        QCOMPARE(paintedColors(icon.pixmap(QSize(32, 32)).toImage()), QSet<QRgb>{color.rgb() & 0xffffff});
        // The disabled mode of the icon has no fully opaque pixels at all.
        QVERIFY(paintedColors(icon.pixmap(QSize(32, 32), QIcon::Disabled).toImage()).isEmpty());
    }

    void eachLookIsRenderedOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<qreal>("dpr");
        // Each row differs from the base request in exactly one respect: name, size, colour, alpha
        // or pixel ratio.
        QTest::newRow("another symbol") << QStringLiteral("plus") << QSize(22, 22) << QColor(200, 30, 40) << 1.0;
        QTest::newRow("another size") << QStringLiteral("chart.line.uptrend.xyaxis") << QSize(16, 22)
                                      << QColor(200, 30, 40) << 1.0;
        QTest::newRow("another colour") << QStringLiteral("chart.line.uptrend.xyaxis") << QSize(22, 22)
                                        << QColor(200, 30, 41) << 1.0;
        // An alpha change alone must still produce a separate pixmap.
        QTest::newRow("another opacity") << QStringLiteral("chart.line.uptrend.xyaxis") << QSize(22, 22)
                                         << QColor(200, 30, 40, 128) << 1.0;
        QTest::newRow("another pixel ratio")
            << QStringLiteral("chart.line.uptrend.xyaxis") << QSize(22, 22) << QColor(200, 30, 40) << 1.5;
    }

    void eachLookIsRenderedOnce()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QFETCH(QColor, color);
        QFETCH(qreal, dpr);
        const auto draw = [](const QString &symbol, QSize box, QColor tint, qreal ratio) {
            return SymbolIcon::pixmap(symbol, box, tint, ratio);
        };
        const QPixmap base = draw(QStringLiteral("chart.line.uptrend.xyaxis"), QSize(22, 22), QColor(200, 30, 40), 1.0);
        // Asked again, the very same pixels come back.
        QCOMPARE(draw(QStringLiteral("chart.line.uptrend.xyaxis"), QSize(22, 22), QColor(200, 30, 40), 1.0).cacheKey(),
                 base.cacheKey());

        const QPixmap other = draw(name, size, color, dpr);
        QVERIFY(other.cacheKey() != base.cacheKey());
        QCOMPARE(draw(name, size, color, dpr).cacheKey(), other.cacheKey());
        // Device size is rounded per side; e.g. 22 at ratio 1.5 gives 33.
        QCOMPARE(other.size(), QSize(qRound(size.width() * dpr), qRound(size.height() * dpr)));
        QCOMPARE(other.devicePixelRatio(), dpr);
    }

    void logoShips()
    {
        // The result is ignored; the call is only made before the logo resource is looked up.
        SymbolIcon::exists(QStringLiteral("chart.line.uptrend.xyaxis"));
        QVERIFY(!QIcon(QStringLiteral(":/KestrionLogo.svg")).pixmap(QSize(64, 64)).isNull());
    }
};

// QTEST_MAIN creates a QGuiApplication, which QPixmap and QIcon rendering require.
QTEST_MAIN(SymbolIconTest)
#include "tst_SymbolIcon.moc"
