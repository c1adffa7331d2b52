// The watchlist pane: list height, empty state, footer, the row menu and the delete
// confirmation, and the way to a stock's page and back.

#include "WatchlistPaneHarness.h"
#include "support/Children.h"
#include "support/PaintRecorder.h"

#include "support/ReadableTexts.h"
#include "support/TabStops.h"

#include "ui/ProminentButton.h"
#include "watchlist/DeleteStockDialog.h"
#include "watchlist/WatchlistPaneParts.h"
#include "watchlist/WatchlistPaneText.h"

#include "alertviews/StockAlertEditorPresenter.h"
#include "alertviews/StockAlertEditorView.h"
#include "detail/StockDetailView.h"
#include "ui/kit/KestrionHeaderIconButton.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace watchlisttest;

namespace {

/// Opens the row menu on the row at the index, as a right click does.
void openRowMenu(PaneHarness &pane, int index)
{
    // A context menu event with the Mouse reason, at the row's centre in local and global
    // coordinates, stands in for a right click.
    const QPoint at = pane.rowCentre(index);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, pane.rows()->mapToGlobal(at));
    QApplication::sendEvent(pane.rows(), &event);
}

WatchlistFooter *footer(PaneHarness &pane)
{
    return fixture::child<WatchlistFooter>(pane.view.get(), "footer");
}

WatchlistEmptyState *emptyState(PaneHarness &pane)
{
    return fixture::child<WatchlistEmptyState>(pane.view.get(), "emptyState");
}

} // namespace

class TestWatchlistView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listHeightFollowsTheWatchlist_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("height");
        // The numbers fit count × 58 + 20, kept between 260 and 420. Four rows would give 252 and
        // are raised to 260, 5 give 310, 6 give 368, and 7 would give 426, which is capped at 420.
        QTest::newRow("1") << 1 << 260;
        QTest::newRow("4") << 4 << 260;
        QTest::newRow("5") << 5 << 310;
        QTest::newRow("6") << 6 << 368;
        QTest::newRow("7 capped") << 7 << 420;
        QTest::newRow("200") << 200 << 420;
    }

    void listHeightFollowsTheWatchlist()
    {
        QFETCH(int, count);
        QFETCH(int, height);
        // The free function is checked first, then the height the live list actually takes.
        QCOMPARE(watchlistpane::listHeight(count), height);

        QList<Stock> stocks;
        for (int i = 0; i < count; ++i)
            stocks.append(makeStock(QString::number(600000 + i), QStringLiteral("股票"), StockMarket::shanghai, i));
        PaneHarness pane(stocks);
        QCOMPARE(pane.list()->height(), height);
        // Past the cap, every stock is still shown. The 200 rows scroll inside the 420-pixel list.
        QCOMPARE(pane.list()->displayedIDs().size(), count);
    }

    void emptyWatchlistShowsTheEmptyState()
    {
        PaneHarness pane({});
        QVERIFY(emptyState(pane)->isVisible());
        QVERIFY(emptyState(pane)->height() >= WatchlistEmptyState::minimumCardHeight);
        QVERIFY(!fixture::child<QWidget>(pane.view.get(), "listBlock")->isVisible());
        QCOMPARE(footer(pane)->statusText(), QStringLiteral("等待首次更新"));

        // The add button only switches navigation to the add-stock page.
        QTest::mouseClick(emptyState(pane)->addButton(), Qt::LeftButton);
        QVERIFY(pane.store().navigation().isShowingAddStock());

        // Adding a stock elsewhere brings the list in place of the empty state.
        pane.stores.quoteProvider->fetches.answer = nullptr;
        // The add is not ready at once because its refresh is still waiting on those fetches.
        QVERIFY(!pane.store().addStock(QStringLiteral("600519"), QString()).isReady());
        QTRY_VERIFY(fixture::child<QWidget>(pane.view.get(), "listBlock")->isVisible());
        QVERIFY(!emptyState(pane)->isVisible());
        QVERIFY(!fixture::child<KestrionHeaderIconButton>(pane.view.get(), "refreshButton")
                     ->isEnabled()); // the add's refresh runs
        QVERIFY(fixture::child<KestrionHeaderIconButton>(pane.view.get(), "refreshButton")->isRotating());
        // The quote fetch and the intraday fetch must both complete before the refresh button is
        // enabled again.
        pane.stores.quoteProvider->fetches.last().complete({});
        pane.stores.intradayProvider->fetches.last().complete({});
        QTRY_VERIFY(fixture::child<KestrionHeaderIconButton>(pane.view.get(), "refreshButton")->isEnabled());
    }

    void theTrayHasOneName_data()
    {
        QTest::addColumn<QString>("letters");
        QTest::addColumn<QString>("naming");
        QTest::newRow("empty") << ""
                               << "添加自选股票后，行情会同步显示在系统托盘。";
        QTest::newRow("stocks") << "AB"
                                << "拖动行可调整系统托盘顺序";
    }

    void theTrayHasOneName()
    {
        QFETCH(QString, letters);
        QFETCH(QString, naming);
        PaneHarness pane(lettered(letters));
        // The helper returns every text that names the tray wrongly, so the list must be empty.
        // The expected wording must also appear among the pane's readable texts.
        QCOMPARE(readabletexts::namingTheTrayWrongly(pane.view.get()), QStringList());
        QVERIFY(readabletexts::of(pane.view.get()).contains(naming));
    }

    void footerShowsTheErrorBeforeTheTime()
    {
        PaneHarness pane(lettered(QStringLiteral("AB")));
        // Fetches are answered right away, so a successful refresh sets the last-update time shown
        // in the footer.
        pane.stores.answerEverythingAtOnce();
        QCoro::waitFor(pane.store().refresh());
        QTRY_VERIFY(footer(pane)->statusText().startsWith(QStringLiteral("最后更新：")));
        QVERIFY(!footer(pane)->showsError());
        QCOMPARE(footer(pane)->statusSymbol(), QStringLiteral("clock.arrow.circlepath"));

        // Every stock's quote now fails. The footer keeps the last prices but switches to the
        // error text, the warning symbol and the orange colour for the current light or dark
        // theme.
        pane.stores.quoteProvider->fetches.answer = [](const QList<Stock> &stocks) {
            QuoteResults results;
            for (const Stock &stock : stocks)
                results.insert(stock.id, quoteFailure());
            return results;
        };
        QCoro::waitFor(pane.store().refresh());
        QTRY_COMPARE(footer(pane)->statusText(), QStringLiteral("数据更新失败，已保留上次行情"));
        QVERIFY(footer(pane)->showsError());
        QCOMPARE(footer(pane)->statusSymbol(), QStringLiteral("exclamationmark.triangle"));
        QCOMPARE(fixture::child<KestrionLabel>(footer(pane), "statusLabel")->textColor(),
                 Theme::system(Theme::SystemColor::orange, Theme::isDark(pane.view.get())));
        // Read as a label is, so the change is heard.
        QAccessibleInterface *status =
            QAccessible::queryAccessibleInterface(fixture::child<KestrionLabel>(footer(pane), "statusLabel"));
        // The status must be exposed as static text whose name and full text both carry the
        // message.
        QCOMPARE(status->role(), QAccessible::StaticText);
        QCOMPARE(status->text(QAccessible::Name), QStringLiteral("数据更新失败，已保留上次行情"));
        QCOMPARE(status->textInterface()->text(0, status->textInterface()->characterCount()),
                 QStringLiteral("数据更新失败，已保留上次行情"));
    }

    void rowsTakeTheKeyboard()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        pane.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.view.get()));
        // The grab taken before focus is compared later to show that a focus ring was drawn.
        const QImage unfocused = pane.rows()->grab().toImage();

        // Tab goes round the pane's controls and reaches the rows.
        for (int i = 0; i < 30 && !pane.rows()->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pane.view.get(), Qt::Key_Tab);
        QVERIFY(pane.rows()->hasFocus());
        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(pane.rows());
        // The result joins the names of the children that report themselves focused with the name
        // of focusChild(). Expecting "name|name" checks that exactly one row is focused and that
        // both ways agree.
        const auto focusedRow = [&] {
            QString shown;
            for (int i = 0; i < rows->childCount(); ++i) {
                if (rows->child(i)->state().focused)
                    shown += rows->child(i)->text(QAccessible::Name);
            }
            QAccessibleInterface *focused = rows->focusChild();
            return focused ? shown + u'|' + focused->text(QAccessible::Name) : shown + QStringLiteral("|none");
        };
        QCOMPARE(focusedRow(), QStringLiteral("查看 股票A 详情|查看 股票A 详情"));
        QVERIFY(rows->child(0)->state().focusable);
        // The focused row shows its ring.
        QVERIFY(pane.rows()->grab().toImage() != unfocused);

        const struct
        {
            Qt::Key key;
            const char *row;
        } moves[] = {{Qt::Key_Down, "B"}, {Qt::Key_Down, "C"}, {Qt::Key_Down, "C"}, {Qt::Key_Up, "B"},
                     {Qt::Key_Home, "A"}, {Qt::Key_End, "C"},  {Qt::Key_Up, "B"}};
        for (const auto &move : moves) {
            QTest::keyClick(pane.rows(), move.key);
            const QString name = QStringLiteral("查看 股票%1 详情").arg(QLatin1String(move.row));
            QCOMPARE(focusedRow(), name + u'|' + name);
        }
        // Moving focus only moves focus; nothing is opened until Return is pressed.
        QVERIFY(!pane.store().navigation().selectedStockID());

        QTest::keyClick(pane.rows(), Qt::Key_Return);
        QCOMPARE(pane.store().navigation().selectedStockID(), pane.store().stocks().at(1).id);
        QTRY_VERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());
    }

    void focusLeavingOrEnteringTheListKeepsItsScroll_data()
    {
        QTest::addColumn<int>("scrolledTo");
        QTest::newRow("at the top") << 0;
        // 5 × 58 + 13 = 303 is 13 pixels into the sixth slot, so the list is scrolled to partway
        // through a row.
        QTest::newRow("part way down") << 5 * 58 + 13;
    }

    void focusLeavingOrEnteringTheListKeepsItsScroll()
    {
        QFETCH(int, scrolledTo);
        PaneHarness pane(lettered(QStringLiteral("ABCDEFGHIJKLMNOPQRST")));
        pane.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.view.get()));
        QScrollBar *bar = pane.list()->scrollArea()->verticalScrollBar();
        QScrollBar *pageBar = fixture::child<KestrionPaneScrollView>(pane.view.get(), "listPage")->verticalScrollBar();
        // The scroll bar must reach a full slot past the target. Otherwise setValue would clamp it
        // and the test would check nothing.
        QTRY_VERIFY(bar->maximum() > scrolledTo + 58);
        bar->setValue(scrolledTo);
        const int pageAt = pageBar->value();
        const auto focusedRowInSight = [&] {
            const std::optional<QUuid> focused = pane.list()->focusedStockID();
            return focused
                && QRectF(pane.list()->scrollArea()->viewport()->rect())
                       .contains(pane.list()->rowFrames().value(*focused));
        };

        for (int i = 0; i < 30 && !pane.rows()->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : pane.view.get(), Qt::Key_Tab);
        QVERIFY(pane.rows()->hasFocus());
        QCOMPARE(bar->value(), scrolledTo);
        // Taking focus must neither scroll the list nor leave the focused row out of sight. The
        // row frame is tested against the viewport's rect.
        QVERIFY(focusedRowInSight());
        const std::optional<QUuid> focused = pane.list()->focusedStockID();

        QTest::keyClick(pane.rows(), Qt::Key_Tab);
        QVERIFY(!pane.rows()->hasFocus());
        QCOMPARE(bar->value(), scrolledTo);
        QCOMPARE(pageBar->value(), pageAt);

        // Shift+Tab brings focus back from the next control, and the same row must be focused
        // again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        QVERIFY(pane.rows()->hasFocus());
        QCOMPARE(bar->value(), scrolledTo);
        QCOMPARE(pageBar->value(), pageAt);
        QCOMPARE(pane.list()->focusedStockID(), focused);
    }

    void everyTabStopIsANamedControl()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        pane.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(pane.view.get()));
        QList<QWidget *> stops;
        // The helper returns the names of tab stops that are not named controls, so the joined
        // text must be empty. The rows must be one of the stops.
        QCOMPARE(tabstops::blank(pane.view.get(), &stops).join(QStringLiteral(", ")), QString());
        QVERIFY(stops.contains(pane.rows()));
    }

    void footerShowsAFailedSaveUntilASaveSucceeds()
    {
        PaneHarness pane(lettered(QStringLiteral("AB")));
        pane.stores.answerEverythingAtOnce();
        QVERIFY(pane.stores.blockSaves());
        // The refresh must lead to a failed save: ignoreMessage both hides the warning and makes
        // the test fail if the warning never comes.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Cannot save ")));
        QCoro::waitFor(pane.store().refresh());
        const QString reason = pane.store().saveFailureReason().value_or(QString());
        QVERIFY(!reason.isEmpty());
        QTRY_COMPARE(footer(pane)->statusText(), QStringLiteral("无法保存自选股：") + reason);
        QVERIFY(footer(pane)->showsError());

        QVERIFY(pane.stores.unblockSaves());
        // Moving a stock to the top triggers a save. Once saves succeed again, the footer goes
        // back to the update time.
        pane.store().moveStockToTop(pane.store().stocks().last().id);
        QTRY_VERIFY(footer(pane)->statusText().startsWith(QStringLiteral("最后更新：")));
        QVERIFY(!footer(pane)->showsError());
    }

    void deleteConfirmationCountsTheStocksRules_data()
    {
        QTest::addColumn<int>("rules");
        QTest::addColumn<QString>("message");
        // With no rules, the sentence ends after the stock's name and code. Otherwise it also
        // gives the number of its alert rules.
        QTest::newRow("none") << 0 << "删除后将从自选股票中移除：贵州茅台（600519）";
        QTest::newRow("three") << 3 << "删除后将从自选股票中移除：贵州茅台（600519），并删除关联的 3 条提醒。";
    }

    void deleteConfirmationCountsTheStocksRules()
    {
        QFETCH(int, rules);
        QFETCH(QString, message);
        const Stock moutai = makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        const Stock other = makeStock(QStringLiteral("000001"), QStringLiteral("平安银行"), StockMarket::shenzhen, 1);
        // The other stock's rule must never be counted for Moutai.
        QList<StockAlertRule> alertRules{ruleFor(other)};
        for (int i = 0; i < rules; ++i)
            alertRules.append(ruleFor(moutai));
        PaneHarness pane({moutai, other}, alertRules);
        // The rows show the quote's name; the dialog the stored one.
        pane.stores.quoteProvider->fetches.answer = [](const QList<Stock> &stocks) {
            QuoteResults results;
            for (const Stock &stock : stocks)
                results.insert(stock.id, makeQuote(stock, 10, QStringLiteral("茅台行情名")));
            return results;
        };
        pane.stores.intradayProvider->fetches.answer = [](const QList<Stock> &) { return IntradayResults(); };
        QCoro::waitFor(pane.store().refresh());

        openRowMenu(pane, 0);
        QVERIFY(pane.list()->rowMenu()->isVisible());
        // The menu is closed before the delete action is triggered directly, so the test does not
        // depend on clicking inside the menu.
        pane.list()->rowMenu()->close();
        fixture::child<QAction>(pane.list(), "deleteAction")->trigger();
        DeleteStockDialog *dialog = pane.view->deleteDialog();
        QVERIFY(dialog);
        QVERIFY(pane.view->pendingDelete());
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(fixture::child<KestrionLabel>(dialog, "titleLabel")->text(), QStringLiteral("删除股票"));
        QCOMPARE(fixture::child<KestrionLabel>(dialog, "messageLabel")->text(), message);
        // The whole message shows, on as many lines as the dialog's width needs.
        const KestrionLabel *shown = fixture::child<KestrionLabel>(dialog, "messageLabel");
        // The label must be at least as tall as its wrapped text needs, and its bottom must not go
        // past the top of the delete button.
        QVERIFY(shown->height() >= shown->heightForWidth(shown->width()));
        QVERIFY(shown->mapTo(dialog, QPoint(0, shown->height())).y()
                <= fixture::child<QPushButton>(dialog, "deleteButton")->mapTo(dialog, QPoint()).y());
        QCOMPARE(fixture::child<QPushButton>(dialog, "deleteButton")->text(), QStringLiteral("删除 贵州茅台"));
        QCOMPARE(fixture::child<QPushButton>(dialog, "cancelButton")->text(), QStringLiteral("取消"));
        // The destructive button first, then cancel.
        QVERIFY(fixture::child<QPushButton>(dialog, "deleteButton")->mapTo(dialog, QPoint()).x()
                < fixture::child<QPushButton>(dialog, "cancelButton")->mapTo(dialog, QPoint()).x());
        // Neither button becomes the default when it takes focus.
        QVERIFY(!fixture::child<QPushButton>(dialog, "deleteButton")->autoDefault()
                && !fixture::child<QPushButton>(dialog, "cancelButton")->autoDefault());

        QTest::mouseClick(fixture::child<QPushButton>(dialog, "deleteButton"), Qt::LeftButton);
        // The pending delete is cleared as soon as the delete is clicked, and only Moutai is
        // removed.
        QVERIFY(!pane.view->pendingDelete());
        QCOMPARE(pane.store().stocks().size(), 1);
        QCOMPARE(pane.store().stocks().first().id, other.id);
        QTRY_COMPARE(pane.list()->displayedIDs().size(), 1);
    }

    void deleteSheetButtonsKeepTheirTextOffTheBorder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("four characters") << "腾讯控股";
        QTest::newRow("a ticker") << "AAPL";
        QTest::newRow("a long name") << "中国石油天然气";
    }

    void deleteSheetButtonsKeepTheirTextOffTheBorder()
    {
        QFETCH(QString, name);
        QWidget window;
        window.resize(800, 600);
        window.show();
        DeleteStockDialog dialog(QStringLiteral("删除后将从自选股票中移除。"), QStringLiteral("删除 ") + name, &window);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QPushButton *button : {fixture::child<QPushButton>(&dialog, "deleteButton"),
                                    fixture::child<QPushButton>(&dialog, "cancelButton")}) {
            const int textWidth = QFontMetrics(button->font()).horizontalAdvance(button->text());
            // The space on each side of the centred text is half the button's spare width. For
            // example, a 120-pixel button with 80 pixels of text leaves 20 on each side.
            const int inset = (button->width() - textWidth) / 2;
            QVERIFY2(inset >= DeleteStockDialog::buttonTextInset,
                     qPrintable(QStringLiteral("%1: %2 px beside the text").arg(button->text()).arg(inset)));
            // Each button's geometry is mapped into the dialog and must lie fully inside it.
            QVERIFY(dialog.rect().contains(
                button->geometry().translated(button->parentWidget()->mapTo(&dialog, QPoint()))));
        }
    }

    void deleteCancelledKeepsTheStock_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("cancel button") << false;
        QTest::newRow("escape") << true;
    }

    void deleteCancelledKeepsTheStock()
    {
        QFETCH(bool, escape);
        PaneHarness pane(lettered(QStringLiteral("AB")));
        pane.view->confirmDelete(pane.store().stocks().at(1));
        QPointer<DeleteStockDialog> dialog = pane.view->deleteDialog();
        QTRY_VERIFY(dialog->isVisible());
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(fixture::child<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        QVERIFY(!pane.view->pendingDelete());
        QTRY_VERIFY(!dialog);
        QCOMPARE(pane.storedOrder(), QStringLiteral("AB"));
    }

    void pinMovesTheRowToTheTop()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        openRowMenu(pane, 2);
        const QList<QAction *> actions = pane.list()->rowMenu()->actions();
        QCOMPARE(actions.size(), 3);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("置顶"));
        QVERIFY(actions.at(1)->isSeparator());
        QCOMPARE(actions.at(2)->text(), QStringLiteral("删除"));
        pane.list()->rowMenu()->close();
        fixture::child<QAction>(pane.list(), "pinAction")->trigger();
        QCOMPARE(pane.storedOrder(), QStringLiteral("CAB"));
        QTRY_COMPARE(pane.displayedOrder(), QStringLiteral("CAB"));
    }

    void rowsAreButtonsThatOpenTheirStock()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        pane.store().moveStockToTop(pane.store().stocks().at(2).id);
        QTRY_COMPARE(pane.displayedOrder(), QStringLiteral("CAB"));
        // The wait lets the reorder animation finish so that the rows' accessible rectangles match
        // their slots.
        QTRY_VERIFY(!pane.list()->isAnimating());

        QAccessibleInterface *rows = QAccessible::queryAccessibleInterface(pane.rows());
        QVERIFY(rows);
        QCOMPARE(rows->childCount(), 3);
        // The accessible children follow the displayed order C, A, B, not the stored order.
        const QStringList names{QStringLiteral("查看 股票C 详情"), QStringLiteral("查看 股票A 详情"),
                                QStringLiteral("查看 股票B 详情")};
        for (int i = 0; i < 3; ++i) {
            QAccessibleInterface *row = rows->child(i);
            QVERIFY(row && row->isValid());
            QCOMPARE(row->role(), QAccessible::Button);
            QCOMPARE(row->text(QAccessible::Name), names.at(i));
            QCOMPARE(rows->indexOfChild(row), i);
            // The row rectangles are in global coordinates, so the row centre is mapped to global
            // before the check.
            QVERIFY(row->rect().contains(pane.rows()->mapToGlobal(pane.rowCentre(i))));
        }
        // The press action on the third child opens B, the stock shown there.
        QAccessibleActionInterface *press = rows->child(2)->actionInterface();
        QVERIFY(press);
        press->doAction(QAccessibleActionInterface::pressAction());
        const auto b = std::find_if(pane.store().stocks().cbegin(), pane.store().stocks().cend(),
                                    [](const Stock &stock) { return stock.symbol == QStringLiteral("B"); });
        QCOMPARE(pane.store().navigation().selectedStockID(), b->id);
        QTRY_VERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());
    }

    void opensAStockAndComesBack()
    {
        PaneHarness pane(lettered(QStringLiteral("ABC")));
        const Stock b = pane.store().stocks().at(1);
        QTest::mouseClick(pane.rows(), Qt::LeftButton, {}, pane.rowCentre(1));
        QCOMPARE(pane.store().navigation().selectedStockID(), b.id);
        QTRY_VERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());
        auto *page = qobject_cast<StockDetailView *>(pane.view->detailPage());
        QVERIFY(page);
        QCOMPARE(page->stockID(), b.id);
        QVERIFY(!fixture::child<KestrionPaneScrollView>(pane.view.get(), "listPage")->isVisible());

        // The bell opens the editor for the stock over the window, not over the page.
        QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(page, "alertButton"), Qt::LeftButton);
        // The editor belongs to the window's presenter, and its parent must be the window, not the
        // detail page.
        QPointer<StockAlertEditorView> editor =
            StockAlertEditorPresenter::forWindow(pane.view.get(), pane.store(), *pane.alerts).editor();
        QVERIFY(editor);
        QCOMPARE(editor->parentWidget(), pane.view->window());
        QCOMPARE(editor->stockID(), b.id);
        // Rejecting the editor deletes it and leaves the detail page open.
        editor->reject();
        QTRY_VERIFY(!editor);
        QVERIFY(pane.view->detailPage() == page && page->isVisible());

        QPointer<QWidget> gone = page;
        QTest::mouseClick(fixture::child<KestrionHeaderIconButton>(page, "backButton"), Qt::LeftButton);
        QVERIFY(!pane.store().navigation().selectedStockID());
        QTRY_VERIFY(fixture::child<KestrionPaneScrollView>(pane.view.get(), "listPage")->isVisible());
        // Going back deletes the detail page, not just hides it.
        QTRY_VERIFY(!gone);
        QVERIFY(!pane.view->detailPage());
        QCOMPARE(pane.storedOrder(), QStringLiteral("ABC"));

        // The list takes the pointer again once it is ready: a tap opens the next stock.
        QTRY_VERIFY(pane.list()->isReady());
        QTest::mouseClick(pane.rows(), Qt::LeftButton, {}, pane.rowCentre(2));
        QCOMPARE(pane.store().navigation().selectedStockID(), pane.store().stocks().at(2).id);
        QTRY_VERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());
    }

    void detailPageGoesWhenItsStockDoes()
    {
        PaneHarness pane(lettered(QStringLiteral("AB")));
        const Stock b = pane.store().stocks().at(1);
        pane.store().navigation().setSelectedStockID(b.id);
        QTRY_VERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());

        const QUuid a = pane.store().stocks().at(0).id;
        // Only the removal of the page's own stock closes it.
        pane.store().removeStock(a); // another stock: the page stays
        QCoreApplication::processEvents();
        QVERIFY(pane.view->detailPage() && pane.view->detailPage()->isVisible());

        pane.store().removeStock(b.id);
        QTRY_VERIFY(fixture::child<KestrionPaneScrollView>(pane.view.get(), "listPage")->isVisible());
        QVERIFY(!pane.view->detailPage());
        QVERIFY(!pane.store().navigation().selectedStockID());
    }

    void onlyTheRowsThatChangedRepaint()
    {
        PaneHarness pane(lettered(QStringLiteral("ABCD")));
        const QList<Stock> stocks = watchlistordering::inDisplayOrder(pane.store().stocks());
        // The same series every time, as a refresh that brought no new minutes hands them on.
        IntradayResults series;
        for (const Stock &stock : stocks)
            series.insert(stock.id, makeSeries(stock, QStringLiteral("20240506"), 241));
        pane.stores.intradayProvider->fetches.answer = [series](const QList<Stock> &) { return series; };
        double priceOfB = 10;
        pane.stores.quoteProvider->fetches.answer = [&](const QList<Stock> &asked) {
            QuoteResults results;
            for (const Stock &stock : asked)
                results.insert(stock.id, makeQuote(stock, stock.symbol == QStringLiteral("B") ? priceOfB : 10));
            return results;
        };
        PaintRecorder painted(pane.rows());
        QCoro::waitFor(pane.store().refresh());
        // Waiting on the fourth row's price shows that the first refresh has reached the rows.
        QTRY_COMPARE(pane.list()->rowModel(stocks[3].id)->priceText, QStringLiteral("10.00"));
        QTRY_VERIFY(painted.paints > 0);

        painted.clear();
        priceOfB = 11;
        QCoro::waitFor(pane.store().refresh());
        QTRY_COMPARE(pane.list()->rowModel(stocks[1].id)->priceText, QStringLiteral("11.00"));
        QTRY_VERIFY(painted.paints > 0);
        // In display order B is the second row, at y 58 to 116. Anything painted outside that band
        // fails the test.
        const QRect rowOfB(0, WatchlistStockList::slotHeight, pane.rows()->width(), WatchlistStockList::slotHeight);
        const QRect beyond = painted.region.subtracted(rowOfB).boundingRect();
        QVERIFY2(beyond.isEmpty(),
                 qPrintable(
                     QStringLiteral("repainted beyond the row: y %1, height %2").arg(beyond.y()).arg(beyond.height())));
    }

    void aHiddenListCatchesUpWhenShown()
    {
        PaneHarness pane(lettered(QStringLiteral("AB")));
        const QList<Stock> stocks = watchlistordering::inDisplayOrder(pane.store().stocks());
        const QUuid second = stocks[1].id;
        pane.stores.answerEverythingAtOnce();
        QCoro::waitFor(pane.store().refresh());
        // The first refresh answers the second stock at 11.00, as this wait confirms.
        QTRY_COMPARE(pane.list()->rowModel(second)->priceText, QStringLiteral("11.00"));

        // The first stock's page covers the list.
        pane.store().navigation().setSelectedStockID(stocks[0].id);
        QTRY_VERIFY(!pane.list()->isVisible());
        pane.stores.quoteProvider->fetches.answer = [](const QList<Stock> &asked) {
            QuoteResults results;
            for (const Stock &stock : asked)
                results.insert(stock.id, makeQuote(stock, 20));
            return results;
        };
        QCoro::waitFor(pane.store().refresh());
        // processEvents gives the hidden list its chance to update, which it must not take.
        QCoreApplication::processEvents();
        QCOMPARE(pane.list()->rowModel(second)->priceText, QStringLiteral("11.00"));

        pane.store().navigation().setSelectedStockID(std::nullopt);
        QTRY_VERIFY(pane.list()->isVisible());
        // Once shown again, the list picks up the 20.00 quote.
        QCOMPARE(pane.list()->rowModel(second)->priceText, QStringLiteral("20.00"));
    }

    void statusText()
    {
        QCOMPARE(watchlistpane::statusText(std::nullopt), QStringLiteral("等待首次更新"));
        const QDateTime time(QDate(2024, 5, 6), QTime(14, 3, 9));
        const QString text = watchlistpane::statusText(time, QLocale(QLocale::Chinese, QLocale::China));
        // For 14:03:09 the text must show 03:09 and no year.
        QVERIFY2(text.startsWith(QStringLiteral("最后更新：")) && text.contains(QStringLiteral("03:09")),
                 qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("2024")), qPrintable(text));
    }
};

QTEST_MAIN(TestWatchlistView)
#include "tst_WatchlistView.moc"
