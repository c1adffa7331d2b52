/*
 * Tests the menu bar's stock rows. StockRow::layout places the parts enabled by a field mask
 * inside a row rectangle, using RowMetrics for normal or compact rows. StockRowContent::make and
 * update turn a stock, an optional quote and an optional intraday series into texts, colours and a
 * sparkline. StockRow::paint draws that content into the layout. Settings come from a
 * SettingsStore backed by an INI file in a temporary directory, so each test starts from default
 * settings.
 */
#include "menubar/StockRow.h"
#include "menubar/StockRowContent.h"
#include "menubar/StockRowParts.h"

#include "core/SettingsStore.h"
#include "core/WatchlistTestDoubles.h"
#include "ui/Theme.h"

#include <QImage>
#include <QPainter>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace watchlisttest;

namespace {

// Bit flags combined with | into the field mask passed as {fields}. Each is a distinct power of
// two, so any combination stays unambiguous.
constexpr qint64 icon = 1, name = 2, symbol = 4, price = 8, percent = 16, chart = 32;

// Member order matters: members are built in declaration order, so dir exists before file takes a
// path inside it, and file exists before store takes its address.
struct Settings
{
    Settings()
        : file(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , store(&file)
    {
    }
    QTemporaryDir dir;
    QSettings file;
    SettingsStore store;
};

// The price is fixed at 1234.5, so priceText is "1,234.50" under the US locale. Change and percent
// are set afterwards so each test chooses its own sign.
StockQuote quoteWith(const Stock &stock, double change, double changePercent, const QString &quoteName = {})
{
    StockQuote quote = makeQuote(stock, 1234.5, quoteName);
    quote.change = change;
    quote.changePercent = changePercent;
    return quote;
}

/// The row's parts as letters: M monogram, I identity, S sparkline, P price, % percent, N numbers column.
QString partsOf(const StockRowLayout &layout)
{
    // Letters are appended in a fixed order, whatever the parts' positions. The identity is
    // unconditional, so every result contains 'I'.
    QString parts;
    if (layout.monogram)
        parts += 'M';
    parts += 'I';
    if (layout.sparkline)
        parts += 'S';
    if (layout.numbers)
        parts += 'N';
    if (layout.price)
        parts += 'P';
    if (layout.percent)
        parts += '%';
    return parts;
}

} // namespace

class StockRowsTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Number formatting follows the default locale, so this pins the grouping comma and decimal
    // point that numberTexts expects.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void partsFollowTheFields_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qint64>("fields");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<qreal>("monogramSize");
        QTest::addColumn<qreal>("width"); // the popup's width less the list's insets
        // Compact rows stack the numbers into one column (N), which still reports price and
        // percent separately. Normal rows give percent, and price when enabled, their own columns.
        QTest::newRow("defaults, normal") << false << (icon | name | percent | chart) << "MIS%" << 34.0 << 292.0;
        QTest::newRow("defaults, compact") << true << (icon | name | percent | chart) << "MISN%" << 30.0 << 294.0;
        QTest::newRow("everything, normal")
            << false << (icon | name | symbol | price | percent | chart) << "MISP%" << 34.0 << 392.0;
        QTest::newRow("everything, compact")
            << true << (icon | name | symbol | price | percent | chart) << "MISNP%" << 30.0 << 314.0;
        // Without the icon flag there is no monogram, so the 0.0 size is never compared.
        QTest::newRow("price without percent, compact") << true << (name | price) << "INP" << 0.0 << 228.0;
        // A symbol alone shows only the identity, with no sparkline and no numbers.
        QTest::newRow("code only, normal") << false << symbol << "I" << 0.0 << 228.0;
    }

    void partsFollowTheFields()
    {
        QFETCH(bool, compact);
        QFETCH(qint64, fields);
        QFETCH(QString, parts);
        QFETCH(qreal, monogramSize);
        QFETCH(qreal, width);
        // Row height comes from the same metrics, so the monogram's vertical centre is checked
        // against the row's centre.
        const RowMetrics &metrics = RowMetrics::of(compact);
        const QRectF row(0, 0, width, metrics.cellHeight);
        const StockRowLayout layout = StockRow::layout(row, {fields}, metrics);
        QCOMPARE(partsOf(layout), parts);
        if (layout.monogram) {
            QCOMPARE(layout.monogram->size(), QSizeF(monogramSize, monogramSize));
            // The monogram sits 14 from the left, matching the 14 inset the right-hand columns
            // keep.
            QCOMPARE(layout.monogram->left(), 14.0);
            QCOMPARE(layout.monogram->center().y(), row.center().y());
        }
        if (layout.sparkline)
            QCOMPARE(layout.sparkline->size(), QSizeF(48, 24));
        // Fixed columns on the right, 14 from the edge; the identity takes the rest.
        const qreal right = width - 14;
        // Compact: a 72-wide numbers column ends at the right inset, with price above percent and
        // 2 between them. Normal: percent is 62 wide at the right inset, so at width 292 it spans
        // 216 to 278.
        if (compact) {
            if (layout.numbers) {
                QCOMPARE(layout.numbers->width(), 72.0);
                QCOMPARE(layout.numbers->right(), right);
            }
            if (layout.price && layout.percent)
                QCOMPARE(layout.percent->top() - layout.price->bottom(), 2.0);
        } else {
            if (layout.percent) {
                QCOMPARE(layout.percent->width(), 62.0);
                QCOMPARE(layout.percent->right(), right);
            }
            if (layout.price)
                QCOMPARE(layout.price->width(), 72.0);
        }
        // The gap between the identity's right edge and the sparkline is 8 in compact rows and 12
        // in normal rows.
        const qreal spacing = compact ? 8 : 12;
        if (layout.sparkline)
            QCOMPARE(layout.sparkline->left() - layout.identity.right(), spacing);
        // The identity takes what the fixed columns leave, but never less than 68 (compact) or 70
        // (normal).
        QVERIFY(layout.identity.width() >= (compact ? 68 : 70));
    }

    void identityLines_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("code");
        // Normal rows append the market's label after a middle dot; compact rows show only the
        // code.
        QTest::newRow("normal rows name the market") << false << QStringLiteral("00700 · 港股");
        QTest::newRow("compact rows show the bare code") << true << QStringLiteral("00700");
    }

    void identityLines()
    {
        QFETCH(bool, compact);
        QFETCH(QString, code);
        Settings settings;
        const Stock stock = makeStock(QStringLiteral("00700"), QStringLiteral("腾讯控股"), StockMarket::hongKong, 0);
        // There is no quote and no series, so the texts come from the stored stock alone.
        const StockRowContent content = StockRowContent::make(stock, std::nullopt, std::nullopt, settings.store, false);
        QCOMPARE(StockIdentity::codeText(content, compact), code);
        // A code line alone is shorter than both lines with the spacing between them.
        const qreal both = StockIdentity::height({name | symbol}, compact);
        const qreal nameOnly = StockIdentity::height({name}, compact);
        const qreal codeOnly = StockIdentity::height({symbol}, compact);
        // The spacing between the two lines is 2 in compact rows and 3 in normal rows. In a normal
        // row, height(name|symbol) = height(name) + height(symbol) + 3.
        QCOMPARE(both, nameOnly + codeOnly + (compact ? 2 : 3));
    }

    void numberTexts_data()
    {
        QTest::addColumn<bool>("hasQuote");
        QTest::addColumn<double>("changePercent");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<QString>("percentText");
        // The percent rounds to two places and gets a plus sign only when positive, so 0 prints
        // "0.00%". Without a quote both texts are placeholders.
        QTest::newRow("rise") << true << 1.234 << "1,234.50"
                              << "+1.23%";
        QTest::newRow("fall") << true << -0.5 << "1,234.50"
                              << "-0.50%";
        QTest::newRow("flat: no plus sign") << true << 0.0 << "1,234.50"
                                            << "0.00%";
        QTest::newRow("no quote") << false << 0.0 << "--.--"
                                  << "--%";
    }

    void numberTexts()
    {
        QFETCH(bool, hasQuote);
        QFETCH(double, changePercent);
        QFETCH(QString, priceText);
        QFETCH(QString, percentText);
        Settings settings;
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        const std::optional<StockQuote> quote =
            hasQuote ? std::optional<StockQuote>(quoteWith(stock, changePercent, changePercent)) : std::nullopt;
        const StockRowContent content = StockRowContent::make(stock, quote, std::nullopt, settings.store, false);
        QCOMPARE(content.priceText, priceText);
        QCOMPARE(content.percentText, percentText);
    }

    void namesAndColours()
    {
        Settings settings;
        // Here the name equals the code, so the display name is "600519" and the monogram is its
        // first character, "6".
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("600519"), StockMarket::shanghai, 0);

        // No quote: the stored name, the colours of no change.
        StockRowContent content = StockRowContent::make(stock, std::nullopt, std::nullopt, settings.store, false);
        QCOMPARE(content.displayName, QStringLiteral("600519"));
        QCOMPARE(content.monogram, QStringLiteral("6"));
        QCOMPARE(content.change, 0.0);
        QCOMPARE(content.changeTint, Theme::flatTint());
        // With no quote the change is 0, so the colour is whatever Theme gives for 0 under the
        // store's colour style and appearance.
        QCOMPARE(content.changeColor,
                 Theme::changeColor(settings.store.colorStyle(), 0, settings.store.isDarkAppearance()));

        // A quote's name wins, for the row and for the tile.
        content = StockRowContent::make(stock, quoteWith(stock, 2, 1.2, QStringLiteral("贵州茅台")), std::nullopt,
                                        settings.store, false);
        QCOMPARE(content.displayName, QStringLiteral("贵州茅台"));
        QCOMPARE(content.monogram, QStringLiteral("贵"));
        // A positive change of 2 selects the rise colours for the light appearance, since false is
        // passed.
        QCOMPARE(content.changeColor, Theme::riseTextColor(false));
        QCOMPARE(content.changeTint, Theme::riseTint());
        QCOMPARE(content.sparklineColor, Theme::riseTextColor(false));

        // Monochrome: black text, grey tile, a line in the primary colour.
        settings.store.setColorStyle(ChangeColorStyle::monochrome);
        // A negative change in monochrome still yields black text and the flat tint, never a fall
        // colour.
        content = StockRowContent::make(stock, quoteWith(stock, -2, -1.2), std::nullopt, settings.store, false);
        QCOMPARE(content.changeColor, QColor(Qt::black));
        QCOMPARE(content.changeTint, Theme::flatTint());
        QCOMPARE(content.sparklineColor, Theme::label(Theme::Label::primary, false));
    }

    void samplesAreKeptWhileTheSeriesStays()
    {
        Settings settings;
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        // A series of 241 samples is plotted as 90 prices. The later 3-sample series keeps all 3.
        const IntradaySeries series = makeSeries(stock, QStringLiteral("20240506"), 241);
        const StockRowContent first = StockRowContent::make(stock, std::nullopt, series, settings.store, false);
        QCOMPARE(first.sparkline.plotPrices().size(), 90);
        const StockRowContent same =
            StockRowContent::update(first, series, stock, quoteWith(stock, 1, 1), series, settings.store, false);
        QCOMPARE(same.sparkline.plotPrices(), first.sparkline.plotPrices());
        QCOMPARE(same.percentText, QStringLiteral("+1.00%"));
        const IntradaySeries shorter = makeSeries(stock, QStringLiteral("20240507"), 3);
        // A different series, with a new date and 3 samples, rebuilds the sparkline from scratch.
        const StockRowContent next =
            StockRowContent::update(first, series, stock, std::nullopt, shorter, settings.store, false);
        QCOMPARE(next.sparkline.plotPrices().size(), 3);
    }

    void rowsPaintTheirParts()
    {
        // A probe where the colour is the behaviour: the percent column carries the change
        // colour, the tile its tint.
        Settings settings;
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        const StockRowContent content =
            StockRowContent::make(stock, quoteWith(stock, 2, 1.2), std::nullopt, settings.store, false);
        // The width of 292 matches the "defaults, normal" layout row, so the same parts are
        // painted.
        const QRectF row(0, 0, 292, normalRowMetrics.cellHeight);
        QImage image(row.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            // The painter is scoped so it ends on the image before any pixel is read.
            QPainter painter(&image);
            StockRow::paint(painter, row, content, {icon | name | percent | chart}, normalRowMetrics,
                            StockRowPalette::of(false));
        }
        const StockRowLayout layout = StockRow::layout(row, {icon | name | percent | chart}, normalRowMetrics);
        // Samples a point 17 right and 3 down from the monogram's top-left, inside the 34-wide
        // tile, where the rise tint must fill it.
        QCOMPARE(image.pixel(layout.monogram->topLeft().toPoint() + QPoint(17, 3)), Theme::riseTint().rgb());
        bool percentInRed = false;
        const QRect column = layout.percent->toRect();
        // Scans the percent column until one pixel equals the rise text colour exactly, stopping
        // at the first match.
        for (int x = column.left(); x <= column.right() && !percentInRed; ++x)
            for (int y = column.top(); y <= column.bottom() && !percentInRed; ++y)
                percentInRed = image.pixel(x, y) == Theme::riseTextColor(false).rgb();
        QVERIFY(percentInRed);
    }
};

// Unlike the other tests, this one uses the GUI main, because painting onto a QImage with QPainter
// needs a GUI application object.
QTEST_MAIN(StockRowsTest)
#include "tst_StockRows.moc"
