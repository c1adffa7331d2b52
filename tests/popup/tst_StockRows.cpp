/*
 * Checks how StockRow lays out and paints one watchlist row. StockRow::layout turns a row
 * rectangle, a set of field flags and the normal or compact RowMetrics into optional rectangles,
 * one for each part. StockRow::paint draws a StockRowModel built from a stock, a quote and a style
 * read from settings. The layout tests turn the rectangles into a string of letters and check
 * fixed sizes and distances from the edges; the paint test reads pixels at the laid-out positions.
 * The default locale is set to US English first, so formatted numbers do not depend on the
 * machine.
 */
#include "popup/StockRow.h"
#include "popup/StockRowParts.h"
#include "stocklist/StockRowModel.h"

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

// Each field is a separate bit, so the rows below combine them with | into one qint64, which is
// wrapped in braces as the field set.
constexpr qint64 icon = 1, name = 2, symbol = 4, price = 8, percent = 16, chart = 32;

// Gives SettingsStore an INI file in a temporary directory, so each test starts from empty
// settings and leaves nothing behind.
struct Settings
{
    Settings()
        : file(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat)
        , store(&file)
    {
    }
    // Declared before file because members are built in declaration order, so the directory exists
    // when file asks it for a path.
    QTemporaryDir dir;
    QSettings file;
    // Built from file's address, so file must outlive it; the reverse destruction order destroys
    // store first.
    SettingsStore store;
};

StockQuote quoteWith(const Stock &stock, double change, double changePercent, const QString &quoteName = {})
{
    // Every quote shares the price 1234.5; the tests set only the change and its percentage.
    StockQuote quote = makeQuote(stock, 1234.5, quoteName);
    quote.change = change;
    quote.changePercent = changePercent;
    return quote;
}

/// The row's parts as letters: M monogram, I identity, S sparkline, P price, % percent, N numbers column.
QString partsOf(const StockRowLayout &layout)
{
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
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void partsFollowTheFields_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::addColumn<qint64>("fields");
        QTest::addColumn<QString>("parts");
        QTest::addColumn<qreal>("monogramSize");
        QTest::addColumn<qreal>("width"); // the popup's width less the list's insets
        // The letters follow partsOf. Compact rows add N, a numbers column that holds price and
        // percent stacked; normal rows place P and % side by side.
        QTest::newRow("defaults, normal") << false << (icon | name | percent | chart) << "MIS%" << 34.0 << 292.0;
        QTest::newRow("defaults, compact") << true << (icon | name | percent | chart) << "MISN%" << 30.0 << 294.0;
        QTest::newRow("everything, normal")
            << false << (icon | name | symbol | price | percent | chart) << "MISP%" << 34.0 << 392.0;
        QTest::newRow("everything, compact")
            << true << (icon | name | symbol | price | percent | chart) << "MISNP%" << 30.0 << 314.0;
        // A monogram size of 0 marks rows without an icon; it is never compared, because
        // layout.monogram is then empty.
        QTest::newRow("price without percent, compact") << true << (name | price) << "INP" << 0.0 << 228.0;
        QTest::newRow("code only, normal") << false << symbol << "I" << 0.0 << 228.0;
    }

    void partsFollowTheFields()
    {
        QFETCH(bool, compact);
        QFETCH(qint64, fields);
        QFETCH(QString, parts);
        QFETCH(qreal, monogramSize);
        QFETCH(qreal, width);
        const RowMetrics &metrics = RowMetrics::of(compact);
        const QRectF row(0, 0, width, metrics.cellHeight);
        const StockRowLayout layout = StockRow::layout(row, {fields}, metrics);
        QCOMPARE(partsOf(layout), parts);
        if (layout.monogram) {
            QCOMPARE(layout.monogram->size(), QSizeF(monogramSize, monogramSize));
            QCOMPARE(layout.monogram->left(), 14.0);
            // The monogram is centred vertically in the row, whatever the row height.
            QCOMPARE(layout.monogram->center().y(), row.center().y());
        }
        if (layout.sparkline)
            QCOMPARE(layout.sparkline->size(), QSizeF(48, 24));
        // Fixed columns on the right, 14 from the edge; the identity takes the rest.
        const qreal right = width - 14;
        if (compact) {
            if (layout.numbers) {
                QCOMPARE(layout.numbers->width(), 72.0);
                QCOMPARE(layout.numbers->right(), right);
            }
            // In compact rows the percent text sits 2 below the price inside the numbers column.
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
        const qreal spacing = compact ? 8 : 12;
        if (layout.sparkline)
            QCOMPARE(layout.sparkline->left() - layout.identity.right(), spacing);
        // A lower bound on the identity width, checked for each width in the table, so the fixed
        // columns never squeeze it below this.
        QVERIFY(layout.identity.width() >= (compact ? 68 : 70));
    }

    void identityLines_data()
    {
        QTest::addColumn<bool>("compact");
        QTest::newRow("normal rows") << false;
        QTest::newRow("compact rows") << true;
    }

    void identityLines()
    {
        QFETCH(bool, compact);
        // A code line alone is shorter than both lines with the spacing between them.
        const qreal both = StockIdentity::height({name | symbol}, compact);
        const qreal nameOnly = StockIdentity::height({name}, compact);
        const qreal codeOnly = StockIdentity::height({symbol}, compact);
        // For example, in compact rows a name line and a code line together take their two heights
        // plus 2.
        QCOMPARE(both, nameOnly + codeOnly + (compact ? 2 : 3));
    }

    void rowsPaintTheirParts()
    {
        // A probe where the colour is the behaviour: the percent column carries the change
        // colour, the tile its tint.
        Settings settings;
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        // A change of +2 (+1.2%) is a rise, so the tile and the percent text are expected in the
        // rise colours.
        const StockRowModel model =
            StockRowModel::of(stock, quoteWith(stock, 2, 1.2), StockRowStyle::of(settings.store, false));
        const QRectF row(0, 0, 292, normalRowMetrics.cellHeight);
        QImage image(row.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            StockRow::paint(painter, row, model, {icon | name | percent | chart}, normalRowMetrics,
                            StockRowPalette::of(false));
        }
        const StockRowLayout layout = StockRow::layout(row, {icon | name | percent | chart}, normalRowMetrics);
        // One pixel 3 below the tile's top must carry exactly the rise tint.
        QCOMPARE(image.pixel(layout.monogram->topLeft().toPoint() + QPoint(17, 3)), Theme::riseTint().rgb());
        bool percentInRed = false;
        const QRect column = layout.percent->toRect();
        // Stops at the first pixel in the rise text colour. One exact match is enough, since
        // antialiased text edges blend with the white background.
        for (int x = column.left(); x <= column.right() && !percentInRed; ++x)
            for (int y = column.top(); y <= column.bottom() && !percentInRed; ++y)
                percentInRed = image.pixel(x, y) == Theme::riseTextColor(false).rgb();
        QVERIFY(percentInRed);
    }
};

QTEST_MAIN(StockRowsTest)
#include "tst_StockRows.moc"
