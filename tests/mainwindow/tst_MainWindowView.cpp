// The main window's view: the section router and the sidebar on the store's mainSection, the
// glass of the panes' cards over the pane's backdrop, and the add-stock sheet's wait for other
// dialogs.

#include "MainWindowFixture.h"

#include "mainwindow/AddStockSheetPresenter.h"
#include "mainwindow/KestrionBackdrops.h"
#include "mainwindow/KestrionSidebar.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/SectionPaneHost.h"
#include "mainwindow/panes/KestrionAboutPane.h"
#include "mainwindow/panes/KestrionDataPane.h"
#include "mainwindow/panes/KestrionDisplayPane.h"
#include "mainwindow/panes/KestrionHelpPane.h"
#include "support/Children.h"
#include "ui/AppPalettes.h"
#include "ui/kit/KestrionGlassCard.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using mainwindowtest::Fixture;

namespace {

/// A pane that says which factory made it.
PaneFactory marker(const QString &name)
{
    // The factory ignores its PaneContext; the label's object name carries the marker text, which
    // kindOf falls back to, so a routed marker pane can be told apart from a standard one.
    return [name](const PaneContext &) {
        auto *label = new QLabel(name);
        label->setObjectName(name);
        return label;
    };
}

// Names a pane for comparisons: the four standard pane types are tried by qobject_cast in turn,
// and any other widget is named by its object name, which is how marker panes are recognised.
QString kindOf(QWidget *pane)
{
    if (qobject_cast<KestrionDisplayPane *>(pane))
        return QStringLiteral("display pane");
    if (qobject_cast<KestrionDataPane *>(pane))
        return QStringLiteral("data pane");
    if (qobject_cast<KestrionAboutPane *>(pane))
        return QStringLiteral("about pane");
    if (qobject_cast<KestrionHelpPane *>(pane))
        return QStringLiteral("help pane");
    // A null pane reads as "none", so a missing pane fails a QCOMPARE with a readable message
    // instead of crashing.
    return pane ? pane->objectName() : QStringLiteral("none");
}

/// `color` painted over the opaque `background`, as a painter blends it.
QColor over(const QColor &background, const QColor &color)
{
    // The one-pixel RGB32 image has no alpha, so the blend result is opaque and carries the
    // painter's own rounding, which is exactly what a grabbed widget shows; e.g. white at 0.3 over
    // black comes out near 77 in each channel (0.3 × 255 = 76.5).
    QImage pixel(1, 1, QImage::Format_RGB32);
    pixel.fill(background);
    QPainter(&pixel).fillRect(0, 0, 1, 1, color);
    return pixel.pixelColor(0, 0);
}

// Alpha is ignored and each of red, green and blue may differ by up to 2, enough to absorb the
// 8-bit rounding of two separately painted compositions.
bool nearlyEqual(const QColor &a, const QColor &b)
{
    constexpr int tolerance = 2;
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class MainWindowViewTest final : public QObject
{
    Q_OBJECT

private:
    /// The standard panes, with markers where the other folders plug theirs in.
    static SectionPanes panes()
    {
        // Only watchlist and alerts are swapped for markers; the other four panes stay real, which
        // is why the routing table expects marker names for two rows and pane types for the rest.
        SectionPanes result = SectionPanes::standard();
        result.watchlist = marker(QStringLiteral("stock list"));
        result.alerts = marker(QStringLiteral("alert centre"));
        return result;
    }

    /// The main window holding the view, shown.
    static std::unique_ptr<MainWindow> hostWindow(MainWindowView *&view, Fixture &fixture,
                                                  SectionPanes sectionPanes = panes())
    {
        // The view is created without a parent and handed to setContent; the caller gets it back
        // through the `view` reference and the window through the returned unique_ptr, which the
        // test keeps alive for its whole scope.
        auto window = std::make_unique<MainWindow>();
        view = new MainWindowView(fixture.context(), std::move(sectionPanes));
        window->setContent(view);
        // Shown at once, but not yet exposed; tests that click or grab still wait with
        // qWaitForWindowExposed.
        window->show();
        return window;
    }

private Q_SLOTS:
    // Runs after every test function, undoing the application-wide dark palette that the
    // glass-card test sets so later tests start from light.
    void cleanup() { QApplication::setPalette(AppPalettes::light()); }

    // Each row pairs a section with the kindOf name its pane must have.
    void routesTheStoredSection_data()
    {
        QTest::addColumn<MainSection>("section");
        QTest::addColumn<QString>("pane");
        QTest::newRow("watchlist") << MainSection::watchlist << "stock list";
        QTest::newRow("display") << MainSection::display << "display pane";
        QTest::newRow("alerts") << MainSection::alerts << "alert centre";
        QTest::newRow("data") << MainSection::data << "data pane";
        QTest::newRow("about") << MainSection::about << "about pane";
        QTest::newRow("help") << MainSection::help << "help pane";
    }

    void routesTheStoredSection()
    {
        QFETCH(MainSection, section);
        QFETCH(QString, pane);
        Fixture fixture;
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture);
        // From another section, so that the write has to switch panes.
        fixture.store->navigation().setMainSection(MainSection::about);
        // The router switches in a later event-loop turn, so this polls until the about pane is in
        // place before the write under test.
        QTRY_COMPARE(kindOf(fixture::child<SectionPaneHost>(view, "paneHost")->pane()), QStringLiteral("about pane"));

        // For the "about" row this writes the section already shown, so the pane from the step
        // before must remain.
        fixture.store->navigation().setMainSection(section);
        QTRY_COMPARE(kindOf(fixture::child<SectionPaneHost>(view, "paneHost")->pane()), pane);
        // The sidebar's selection follows the store's write alone, with no click involved.
        KestrionSidebarRow *row = fixture::child<KestrionSidebar>(view, "sidebar")->selectedRow();
        QVERIFY(row);
        QCOMPARE(row->section().id, section);
        // The rows stay the six of the table, in order, each with its section's id.
        QStringList ids;
        for (KestrionSidebarRow *each : fixture::child<KestrionSidebar>(view, "sidebar")->rows())
            ids << mainsection::rawValue(each->section().id);
        QCOMPARE(ids, QStringList({"watchlist", "display", "alerts", "data", "about", "help"}));
    }

    void aPaneLivesUntilAnotherSectionIsShown()
    {
        Fixture fixture;
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture);
        // The QPointer nulls itself when the widget is destroyed, letting the last step observe
        // the old pane's deletion without touching freed memory.
        QPointer<QWidget> stockList = fixture::child<SectionPaneHost>(view, "paneHost")->pane();
        QCOMPARE(kindOf(stockList), QStringLiteral("stock list"));
        // Counts pane switches; rewriting the current section must produce none.
        QSignalSpy changes(fixture::child<SectionPaneHost>(view, "paneHost"), &SectionPaneHost::paneChanged);

        // The same section again: the pane stays.
        fixture.store->navigation().setMainSection(MainSection::watchlist);
        QCoreApplication::processEvents(); // the turn in which the router looks again
        // Compared by pointer: the same widget instance, not just a pane of the same kind.
        QCOMPARE(fixture::child<SectionPaneHost>(view, "paneHost")->pane(), stockList.data());
        QVERIFY(changes.isEmpty());

        // Several writes in one turn switch once, to the last.
        fixture.store->navigation().setMainSection(MainSection::display);
        fixture.store->navigation().setMainSection(MainSection::data);
        // Two writes before the router runs give exactly one paneChanged, and the pane it switches
        // to is the last one written.
        QTRY_COMPARE(changes.count(), 1);
        QCOMPARE(kindOf(fixture::child<SectionPaneHost>(view, "paneHost")->pane()), QStringLiteral("data pane"));
        // The old pane may be destroyed in a later turn than the switch, so this polls until the
        // QPointer goes null.
        QTRY_VERIFY(stockList.isNull());
    }

    void aSidebarClickSelectsItsSection()
    {
        Fixture fixture;
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture);
        // Waiting for exposure gives the rows their laid-out sizes, which the click position below
        // depends on.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Index 3 is the fourth row of the table checked in routesTheStoredSection; the title
        // comparison guards that assumption.
        KestrionSidebarRow *dataRow = fixture::child<KestrionSidebar>(view, "sidebar")->rows().at(3);
        QCOMPARE(dataRow->section().title, QStringLiteral("数据"));
        // Anywhere on the row, the empty space at its right included.
        QTest::mouseClick(dataRow, Qt::LeftButton, {}, QPoint(dataRow->width() - 4, dataRow->height() / 2));
        // The click writes the store and moves the selection at once; only the pane switch needs
        // polling.
        QCOMPARE(fixture.store->navigation().mainSection(), MainSection::data);
        QCOMPARE(fixture::child<KestrionSidebar>(view, "sidebar")->selectedRow(), dataRow);
        QTRY_COMPARE(kindOf(fixture::child<SectionPaneHost>(view, "paneHost")->pane()), QStringLiteral("data pane"));

        // Clicking it again writes the same id; the highlight stays.
        QSignalSpy writes(&fixture.store->navigation(), &MainWindowNavigation::mainSectionChanged);
        // The spy was made after the first click, so its one signal is this second click: the
        // store emits mainSectionChanged even for an unchanged id.
        QTest::mouseClick(dataRow, Qt::LeftButton);
        QCOMPARE(writes.count(), 1);
        QCOMPARE(fixture::child<KestrionSidebar>(view, "sidebar")->selectedRow(), dataRow);
    }

    void theViewFillsTheMainWindow()
    {
        Fixture fixture;
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture);
        // The window is frameless, and the view must cover its whole rect, with the sidebar at the
        // view's own width constant.
        QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(window->isVisible());
        QCOMPARE(window->minimumSize(), QSize(900, 700));
        QCOMPARE(view->geometry(), window->rect());
        QCOMPARE(fixture::child<KestrionSidebar>(view, "sidebar")->width(), MainWindowView::sidebarWidth);
    }

    // Each row gives the white layer's and the tint's opacities for one palette and whether the
    // card's shadow is expected to be visible.
    void aGlassCardIsGlassOverThePanesBackdrop_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<qreal>("whiteOpacity");
        QTest::addColumn<qreal>("tintOpacity");
        QTest::addColumn<bool>("shadowShows");
        QTest::newRow("light") << false << 0.3 << 0.15 << true;
        // Thinned on the dark backdrop, where the light glass would wash out secondary text; a
        // shadow of black at 0.035 is lost there in the rounding of 8-bit colour.
        QTest::newRow("dark") << true << 0.07 << 0.05 << false;
    }

    void aGlassCardIsGlassOverThePanesBackdrop()
    {
        QFETCH(bool, dark);
        QFETCH(qreal, whiteOpacity);
        QFETCH(qreal, tintOpacity);
        QFETCH(bool, shadowShows);
        // The palette is set before the fixture and window exist, so the pane is built with the
        // matching backdrop from the start.
        QApplication::setPalette(dark ? AppPalettes::dark() : AppPalettes::light());
        Fixture fixture;
        // Written before the view is built, so the display pane is the first pane shown and no
        // switch is involved.
        fixture.store->navigation().setMainSection(MainSection::display);
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture, SectionPanes::standard());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        auto *host = fixture::child<SectionPaneHost>(view, "paneHost");
        QCOMPARE(kindOf(host->pane()), QStringLiteral("display pane"));
        // The grab holds the host with its backdrop and the cards painted over it.
        const QImage shown = host->grab().toImage();
        // A reference backdrop from the same paintDetail call, the size of the host, so its pixels
        // line up one-to-one with the grab.
        QImage backdrop(host->size(), QImage::Format_RGB32);
        {
            // The inner scope ends the painter before the image is read.
            QPainter painter(&backdrop);
            kestrionbackdrop::paintDetail(painter, QRectF(backdrop.rect()), dark);
        }
        // The expected glass is the backdrop, then white at whiteOpacity, then the pale blue tint
        // at tintOpacity, composed in that order by over().
        QColor white(Qt::white);
        white.setAlphaF(float(whiteOpacity));
        const QColor tint = QColor::fromRgbF(0.78f, 0.90f, 0.98f, float(tintOpacity));
        // What is wrong at a point, if anything.
        const auto glassAt = [&](const QPoint &at) {
            const QColor expected = over(over(backdrop.pixelColor(at), white), tint);
            const QColor seen = shown.pixelColor(at);
            return nearlyEqual(seen, expected)
                ? QString()
                : QStringLiteral("%1,%2 is %3, not %4").arg(at.x()).arg(at.y()).arg(seen.name(), expected.name());
        };

        // The display pane must hold exactly three glass cards, so the loop cannot pass vacuously.
        const QList<KestrionGlassCard *> cards = host->findChildren<KestrionGlassCard *>();
        QCOMPARE(cards.size(), 3);
        for (KestrionGlassCard *card : cards) {
            // The card's rect mapped into host coordinates, matching the grab and the reference
            // backdrop.
            const QRect onHost(card->mapTo(host, QPoint(0, 0)), card->size());
            // The margins beside the rows, clear of the rounded corners, and the strip under the
            // last row's control: glass over the backdrop, nothing of the shadow under it.
            QList<QPoint> inside;
            // Points 8 px inside the left and right edges, every 4 px from 24 px below the top to
            // 24 px above the bottom; for a card 200 px tall that is y = top+24 … bottom-24, 39
            // rows and 78 points.
            for (int y = onHost.top() + 24; y <= onHost.bottom() - 24; y += 4)
                inside << QPoint(onHost.left() + 8, y) << QPoint(onHost.right() - 8, y);
            // A strip 3 px above the bottom edge, every 16 px, staying 24 px clear of both
            // corners.
            for (int x = onHost.left() + 24; x <= onHost.right() - 24; x += 16)
                inside << QPoint(x, onHost.bottom() - 3);
            for (const QPoint &at : inside) {
                const QString wrong = glassAt(at);
                QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
            }
            // The shadow falls below the card.
            const QPoint below(onHost.center().x(), onHost.bottom() + 4);
            // Only the light row checks the shadow; in the dark row it is too faint to change
            // 8-bit pixels.
            if (shadowShows)
                QVERIFY(shown.pixelColor(below).lightness() < backdrop.pixelColor(below).lightness());
        }
    }

    void theAddStockSheetWaitsForAnOpenDialog()
    {
        Fixture fixture;
        SectionPanes sectionPanes = panes();
        // Counts factory calls; the lambda captures it by reference, so the counts below see every
        // build.
        int built = 0;
        sectionPanes.addStock = [&built](const PaneContext &, QWidget *parent) {
            ++built;
            auto *sheet = new QDialog(parent);
            sheet->setObjectName(QStringLiteral("add stock"));
            return sheet;
        };
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture, sectionPanes);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        AddStockSheetPresenter *presenter = fixture::child<AddStockSheetPresenter>(view, "addStockSheet");
        QSignalSpy shown(presenter, &AddStockSheetPresenter::sheetShown);

        // A modal dialog on the same window, opened before the request so the sheet has something
        // to wait for.
        QDialog other(window.get());
        other.setModal(true);
        other.show();
        fixture.store->navigation().setShowingAddStock(true);
        // Some turns pass with the other dialog open: the request waits, still set.
        QTest::qWait(50);
        // The factory has not even been called while the other dialog is open.
        QCOMPARE(built, 0);
        QVERIFY(fixture.store->navigation().isShowingAddStock());

        // Once the other dialog closes, the waiting request goes ahead in a later turn.
        other.reject();
        QTRY_COMPARE(shown.count(), 1);
        QDialog *sheet = presenter->sheet();
        QVERIFY(sheet && sheet->isVisible());
        // The sheet is modal to the window only.
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        // The request stays set for as long as the sheet is up.
        QVERIFY(fixture.store->navigation().isShowingAddStock());

        // Closing the sheet ends the request, once.
        QSignalSpy requestWrites(&fixture.store->navigation(), &MainWindowNavigation::isShowingAddStockChanged);
        // Rejecting the sheet clears the request synchronously, with a single change signal, and
        // the presenter lets go of the sheet; the factory ran once in all.
        sheet->reject();
        QVERIFY(!fixture.store->navigation().isShowingAddStock());
        QCOMPARE(requestWrites.count(), 1);
        QCOMPARE(presenter->sheet(), nullptr);
        QCOMPARE(built, 1);
    }

    void aRequestWhileTheWindowIsHiddenWaitsForIt()
    {
        Fixture fixture;
        SectionPanes sectionPanes = panes();
        sectionPanes.addStock = [](const PaneContext &, QWidget *parent) { return new QDialog(parent); };
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture, sectionPanes);
        // Hidden before the request, so the presenter has no visible window to put the sheet on.
        window->hide();
        QSignalSpy shown(fixture::child<AddStockSheetPresenter>(view, "addStockSheet"),
                         &AddStockSheetPresenter::sheetShown);
        fixture.store->navigation().setShowingAddStock(true);
        // Several turns pass with the window hidden and no sheet appears.
        QTest::qWait(50);
        QCOMPARE(shown.count(), 0);
        // Showing the window again is what releases the pending request.
        window->show();
        QTRY_COMPARE(shown.count(), 1);

        // Dismissed elsewhere: the sheet goes.
        fixture.store->navigation().setShowingAddStock(false);
        QTRY_COMPARE(fixture::child<AddStockSheetPresenter>(view, "addStockSheet")->sheet(), nullptr);
    }

    // addStock is left as panes() gives it, and the view is expected to reset the request itself
    // rather than leave it pending.
    void aRequestWithNoSheetToShowIsCleared()
    {
        Fixture fixture;
        MainWindowView *view = nullptr;
        auto window = hostWindow(view, fixture);
        fixture.store->navigation().setShowingAddStock(true);
        QTRY_VERIFY(!fixture.store->navigation().isShowingAddStock());
    }
};

// QTEST_MAIN creates the QApplication that the widgets and palette calls need.
QTEST_MAIN(MainWindowViewTest)
#include "tst_MainWindowView.moc"
