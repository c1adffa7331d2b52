// The coloured change texts and the monogram tiles read on the backgrounds they are drawn on, in
// both appearances: the backgrounds are painted as the views paint them (the pane's backdrop with
// a translucent card over it, the popup's window with its shade) and the colours measured
// against every pixel of them.

#include "core/WatchlistStoreHarness.h"
#include "detail/StockPriceBlock.h"
#include "mainwindow/KestrionBackdrops.h"
#include "popup/StockMenuBarView.h"
#include "popup/StockRow.h"
#include "popup/StockRowLayout.h"
#include "popup/StockRowParts.h"
#include "stocklist/StockRowModel.h"
#include "ui/AppPalettes.h"
#include "ui/kit/KestrionGlassCard.h"
#include "watchlist/MainStockRow.h"

#include "ui/Theme.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace watchlisttest;

// Registers the enum with the meta-type system so that `QTest::addColumn<ChangeColorStyle>` and
// `QFETCH` can carry it through the data rows.
Q_DECLARE_METATYPE(ChangeColorStyle)

namespace {

// Takes an sRGB colour's channels as 0–1 values, linearises each one and weights them by eye
// sensitivity. White gives 1.0 and black gives 0. Alpha is ignored, so callers pass colours that
// are already opaque.
double relativeLuminance(const QColor &color)
{
    const auto channel = [](double value) {
        // Below 0.04045 the curve is a straight line; above it a power curve applies. For example,
        // 0.5 gives ((0.5 + 0.055) / 1.055)^2.4 ≈ 0.214.
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

/// WCAG contrast of an opaque colour against another.
double contrast(const QColor &a, const QColor &b)
{
    // Taking the max and the min makes the argument order irrelevant. The ratio runs from 1 (equal
    // luminance) to 21 (black on white: 1.05 / 0.05).
    const double first = relativeLuminance(a);
    const double second = relativeLuminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

/// `color` painted over the opaque `background`, as the painter blends it.
QColor over(const QColor &background, const QColor &color)
{
    // An opaque colour covers the background completely, so no blending is needed.
    if (color.alpha() == 255)
        return color;
    // A translucent colour is blended by a real painter on a 1×1 RGB32 image, so the result
    // carries the painter's own rounding and comes back opaque, as `contrast` needs.
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(background);
    QPainter(&pixel).fillRect(0, 0, 1, 1, color);
    return pixel.pixelColor(0, 0);
}

QPalette paletteOf(bool dark)
{
    return AppPalettes::forScheme(dark ? PaletteScheme::dark : PaletteScheme::light);
}

/// A glass card filling the routed pane's backdrop, as the stock list and the stock's page show it.
/// The backdrop's tints run top to bottom over the pane's height, so the image is a pane's height.
QImage cardOverPane(bool dark, int height = 700)
{
    // The backdrop is painted first and the card is rendered over it with the same painter. With
    // empty render flags the card's window background is not filled, so its translucent paint
    // blends over the backdrop.
    QImage image(360, height, QImage::Format_RGB32);
    QPainter painter(&image);
    kestrionbackdrop::paintDetail(painter, QRectF(image.rect()), dark);
    KestrionGlassCard card;
    card.setPalette(paletteOf(dark));
    card.resize(image.size());
    card.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

/// The popup: its window's colour under the view's own shade.
QImage popupBackground(bool dark)
{
    // The view needs a store and settings; an empty store and a no-op callback are enough to get
    // it painting.
    StoreHarness harness;
    harness.makeStore({});
    StockMenuBarView view(*harness.store, harness.settings, [] {});
    view.setPalette(paletteOf(dark));
    view.resize(300, 200);
    QImage image(view.size(), QImage::Format_RGB32);
    // The image is pre-filled with the palette's Window colour because a render without
    // `DrawWindowBackground` leaves the pixels untouched. The view's shade therefore lands on the
    // window colour.
    image.fill(paletteOf(dark).color(QPalette::Window));
    QPainter painter(&image);
    view.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

// Returns the worst ratio over the sampled pixels: every row, and every seventh column. The colour
// is blended over each pixel and then compared with that same pixel.
double leastContrast(const QColor &color, const QImage &background)
{
    // Starts at 21, the highest possible ratio, so any sampled pixel can only lower it.
    double least = 21;
    for (int y = 0; y < background.height(); ++y)
        for (int x = 0; x < background.width(); x += 7)
            least = std::min(least, contrast(over(background.pixelColor(x, y), color), background.pixelColor(x, y)));
    return least;
}

} // namespace

class AppearanceContrastTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Builds 2 backgrounds × 2 appearances × 2 colour styles, giving 8 rows, each named from its
    // three values.
    void changeTextsReadOnTheirBackgrounds_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<ChangeColorStyle>("style");
        for (const QString &background : {QStringLiteral("card"), QStringLiteral("popup")}) {
            for (const bool dark : {false, true}) {
                for (const ChangeColorStyle style : {ChangeColorStyle::chinese, ChangeColorStyle::international}) {
                    QTest::addRow("%s, %s, %s", qPrintable(background), dark ? "dark" : "light",
                                  qPrintable(changecolorstyle::rawValue(style)))
                        << background << dark << style;
                }
            }
        }
    }

    // Both the settings and the application palette take the row's appearance.
    // `Theme::changeColor` reads the settings, while the widgets rendered into the background take
    // the palette.
    void changeTextsReadOnTheirBackgrounds()
    {
        QFETCH(QString, background);
        QFETCH(bool, dark);
        QFETCH(ChangeColorStyle, style);
        StoreHarness harness;
        harness.settings.setAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        harness.settings.setColorStyle(style);
        qApp->setPalette(paletteOf(dark));
        const QImage image = background == QLatin1String("card") ? cardOverPane(dark) : popupBackground(dark);
        // Checks both a rise (+1) and a fall (−1); each must keep at least 3:1 against its worst
        // sampled pixel.
        for (const double change : {1.0, -1.0}) {
            const QColor color =
                Theme::changeColor(harness.settings.colorStyle(), change, harness.settings.isDarkAppearance());
            const double least = leastContrast(color, image);
            QVERIFY2(least >= 3.0,
                     qPrintable(QStringLiteral("%1 on %2: %3:1").arg(color.name(), background).arg(least, 0, 'f', 2)));
        }
    }

    // Builds 3 views × 4 cases, giving 12 rows: a monochrome rise, plus the chinese style flat,
    // rising and falling.
    void monogramTilesReadInEveryView_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<ChangeColorStyle>("style");
        QTest::addColumn<double>("change");
        for (const QString &view : {QStringLiteral("popup"), QStringLiteral("list"), QStringLiteral("detail")}) {
            QTest::addRow("%s, 黑色", qPrintable(view)) << view << ChangeColorStyle::monochrome << 1.0;
            QTest::addRow("%s, flat", qPrintable(view)) << view << ChangeColorStyle::chinese << 0.0;
            QTest::addRow("%s, rise", qPrintable(view)) << view << ChangeColorStyle::chinese << 1.0;
            QTest::addRow("%s, fall", qPrintable(view)) << view << ChangeColorStyle::chinese << -1.0;
        }
    }

    void monogramTilesReadInEveryView()
    {
        // Dark: the pale tints must not stay full strength under the light glyphs.
        QFETCH(QString, view);
        QFETCH(ChangeColorStyle, style);
        QFETCH(double, change);
        StoreHarness harness;
        harness.settings.setAppearance(AppearanceMode::dark);
        harness.settings.setColorStyle(style);
        // The price is 10 + change (9 for a fall), and change and changePercent both take the
        // row's change.
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        StockQuote quote = makeQuote(stock, 10 + change);
        quote.change = change;
        quote.changePercent = change;
        qApp->setPalette(paletteOf(true));
        // Only a 120-pixel-high card is needed, because a single tile pixel is read from it.
        QImage image = cardOverPane(true, 120);
        QPoint onTile; // a point of the tile's fill above its glyph
        {
            QPainter painter(&image);
            if (view == QLatin1String("popup")) {
                // Only the icon and name fields are switched on, so the layout has a monogram rect
                // to dereference.
                const QRectF row(0, 0, 300, normalRowMetrics.cellHeight);
                MenuRowFields fields;
                fields.insert(MenuRowField::icon);
                fields.insert(MenuRowField::name);
                const StockRowModel model = StockRowModel::of(stock, quote, StockRowStyle::of(harness.settings, false));
                StockRow::paint(painter, row, model, fields, normalRowMetrics, StockRowPalette::of(true));
                const QRectF tile = *StockRow::layout(row, fields, normalRowMetrics).monogram;
                // The sample point sits at the tile's horizontal centre, 3 px below its top, so it
                // reads the tile's fill rather than the glyph drawn in its middle.
                onTile = QPointF(tile.center().x(), tile.top() + 3).toPoint();
            } else if (view == QLatin1String("list")) {
                const QRectF rect(0, 0, 360, 52);
                MainStockRow::paint(painter, rect,
                                    StockRowModel::of(stock, quote, StockRowStyle::of(harness.settings, true)), true);
                // The columns are computed on the row without its vertical padding at top and
                // bottom.
                const QRectF tile = MainStockRow::columns(rect.adjusted(0, MainStockRow::verticalPadding, 0,
                                                                        -MainStockRow::verticalPadding))
                                        .badge;
                onTile = QPointF(tile.center().x(), tile.top() + 3).toPoint();
            } else {
                StockPriceBlock block;
                block.setPalette(paletteOf(true));
                block.setContent(
                    {QStringLiteral("贵"), stock.name, stock.symbol, QStringLiteral("10.00"), QStringLiteral("+1.00"),
                     QStringLiteral("+10.00%"),
                     Theme::changeColor(harness.settings.colorStyle(), change, harness.settings.isDarkAppearance()),
                     Theme::changeTint(harness.settings.colorStyle(), change)});
                // The block is sized to the whole image, so its height centre is y = 60. The tile
                // point works out to (22 + 29, 60 − 29 + 3) = (51, 34).
                block.resize(360, 120);
                block.render(&painter, QPoint(), QRegion(), QWidget::RenderFlags());
                // The tile: 58 square at the block's 22 inset, centred on its height.
                onTile = QPoint(22 + 29, 60 - 29 + 3);
            }
        }
        // The glyph is drawn in the change colour. It is blended over the sampled fill in case it
        // is translucent, then measured against that fill.
        const QColor fill = image.pixelColor(onTile);
        const QColor glyph =
            Theme::changeColor(harness.settings.colorStyle(), change, harness.settings.isDarkAppearance());
        const double ratio = contrast(over(fill, glyph), fill);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 on %2: %3:1").arg(glyph.name(), fill.name()).arg(ratio)));
    }
};

// `QTEST_MAIN` provides the `QApplication` that widget rendering needs; the moc include is
// required because the `Q_OBJECT` class lives in this .cpp.
QTEST_MAIN(AppearanceContrastTest)
#include "tst_AppearanceContrast.moc"
