// Where a row of the stock list puts its columns, and that it paints the model's colours there.

#include "core/WatchlistTestDoubles.h"
#include "stocklist/StockRowModel.h"
#include "watchlist/MainStockRow.h"

#include "ui/Theme.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace watchlisttest;

class TestMainStockRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void columnsStandBesideEachOther()
    {
        // The row rect starts at x 30 and is 800 wide and 48 high, so its right edge is 830. The
        // sparkline ends there and is 60 wide, so it starts at 770 and the percent column ends 12
        // earlier, at 758. The 32 × 32 badge sits at the left with 8 above and 8 below (8 + 32 + 8
        // = 48). The identity column starts 12 after the badge (30 + 32 + 12 = 74) and ends 12
        // before the price column.
        const MainStockRow::Columns columns = MainStockRow::columns(QRectF(30, 0, 800, 48));
        QCOMPARE(columns.sparkline.right(), 830.0);
        QCOMPARE(columns.sparkline.width(), 60.0);
        QCOMPARE(columns.percent.right(), columns.sparkline.left() - 12);
        QCOMPARE(columns.price.width(), 88.0);
        QCOMPARE(columns.badge, QRectF(30, 8, 32, 32));
        QCOMPARE(columns.identity.left(), 74.0);
        QCOMPARE(columns.identity.right(), columns.price.left() - 12);
    }

    void paintsTheChangeColours()
    {
        // A probe where the colour is the behaviour: the percent column carries the change
        // colour, the badge its tint.
        const Stock stock = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        // A positive change with the chinese colour style is what should select the rise colours
        // checked below.
        StockQuote quote = makeQuote(stock, 12.34);
        quote.change = 1.5;
        quote.changePercent = 0.82;
        const StockRowModel model =
            StockRowModel::of(stock, quote, StockRowStyle{ChangeColorStyle::chinese, false, false});
        const QRectF rect(0, 0, 700, 58);
        QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        // A white background means a pixel that matches a theme colour can only have come from the
        // row's own painting.
        image.fill(Qt::white);
        {
            // The painter sits in its own scope so it ends before the image is read.
            QPainter painter(&image);
            MainStockRow::paint(painter, rect, model, false);
        }
        // The columns are worked out again from the row rect less verticalPadding at the top and
        // the bottom. The sampled points land in the painted columns only if paint insets the row
        // by the same amount.
        const MainStockRow::Columns columns =
            MainStockRow::columns(rect.adjusted(0, MainStockRow::verticalPadding, 0, -MainStockRow::verticalPadding));
        // This point is halfway across the 32-wide badge and 2 pixels below its top edge.
        QCOMPARE(image.pixel(columns.badge.topLeft().toPoint() + QPoint(16, 2)), Theme::riseTint().rgb());
        bool percentInRed = false;
        const QRect percent = columns.percent.toRect();
        // Text is anti-aliased, so only some pixels hold the exact colour. The scan covers every
        // pixel of the percent column and stops at the first exact match.
        for (int x = percent.left(); x <= percent.right() && !percentInRed; ++x)
            for (int y = percent.top(); y <= percent.bottom() && !percentInRed; ++y)
                percentInRed = image.pixel(x, y) == Theme::riseTextColor(false).rgb();
        QVERIFY(percentInRed);
    }
};

QTEST_MAIN(TestMainStockRow)
#include "tst_MainStockRow.moc"
