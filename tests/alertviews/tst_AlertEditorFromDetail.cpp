/*
 * Checks that a stock detail page's alert button, wired the way the page's owner wires it, opens a
 * new-rule editor parented to the page's window with a prefilled threshold. It also checks that
 * when the page and its stock are removed while the save waits for notification permission, the
 * editor finishes as rejected, no rule is stored or saved, and the editor is destroyed.
 */
#include "AlertViewsHarness.h"

#include "alertviews/StockAlertEditorPresenter.h"
#include "alertviews/StockAlertEditorView.h"
#include "detail/StockDetailView.h"
#include "support/Children.h"
#include "ui/kit/KestrionHeaderIconButton.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace alertviewstest;

/// The detail page's bell opens the editor over the page's window, as the page's owner wires
/// it; the sheet and its save do not depend on the page.
class TestAlertEditorFromDetail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Fixes the default locale so the prefilled threshold is formatted as "10.10" whatever the
    // host's locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void theBellOpensAnEditorThatOutlivesThePage()
    {
        const Stock stock = stockOf(QStringLiteral("600519"), QStringLiteral("贵州茅台"));
        Harness harness({stock});
        harness.deliverQuotes({quoteOf(stock, 10)});

        QWidget window;
        window.resize(900, 700);
        QPointer<StockDetailView> page = new StockDetailView(*harness.store, harness.settings, stock.id, &window);
        page->resize(window.size());
        // The lambda looks the presenter up from the page, while the test below looks it up from
        // the window and finds the same editor, so a lookup from a child widget reaches the
        // presenter of its window.
        connect(page, &StockDetailView::alertEditorRequested, page, [&harness, page](const QUuid &stockID) {
            StockAlertEditorPresenter::forWindow(page, *harness.store, *harness.alerts).openNewRule(stockID);
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(page, "alertButton"), Qt::LeftButton);
        QPointer<StockAlertEditorView> editor =
            StockAlertEditorPresenter::forWindow(&window, *harness.store, *harness.alerts).editor();
        QVERIFY(editor);
        QCOMPARE(editor->parentWidget(), &window);
        QCOMPARE(editor->stockID(), stock.id);
        // The quote delivered at 10 gives a prefilled threshold of "10.10".
        QCOMPARE(editor->thresholdText(), QStringLiteral("10.10"));

        // The stock is removed while the save waits for the permission; its page goes with it.
        harness.notifier.hold = true;
        // The spy is made before the click so it records the finish the save causes.
        QSignalSpy finished(editor.data(), &QDialog::finished);
        const auto buttons = editor->findChildren<QPushButton *>();
        // Clicks every button labelled 保存 among the editor's children.
        for (QPushButton *button : buttons) {
            if (button->text() == QStringLiteral("保存"))
                QTest::mouseClick(button, Qt::LeftButton);
        }
        // The save is now parked on the held permission request, so the removals below happen in
        // the middle of it.
        QVERIFY(harness.notifier.isHolding());
        // Deleting through the QPointer nulls `page`; the editor is parented to the window, so it
        // survives the page.
        delete page;
        harness.store->removeStock(stock.id);
        // Letting the permission answer through resumes the save, which now meets a stock that no
        // longer exists.
        harness.notifier.release();

        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
        QVERIFY(harness.alerts->rules().isEmpty());
        QVERIFY(harness.savedRules().isEmpty());
        // Polls, because the editor may be destroyed on a later turn of the event loop rather than
        // at once.
        QTRY_VERIFY(!editor);
    }
};

QTEST_MAIN(TestAlertEditorFromDetail)
#include "tst_AlertEditorFromDetail.moc"
