// The pane kit's own promises: the column's width rule, rows that report only the user's
// actions, a switch that animates only for the user, texts that follow the appearance, a card's
// shadow as light as its black.

#include "support/CardProbe.h"
#include "support/Children.h"
#include "ui/AppPalettes.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionPickerRow.h"
#include "ui/kit/KestrionToggleRow.h"
#include "ui/kit/KestrionValueRow.h"

#include <QApplication>
#include <QComboBox>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

/// Collects what a widget repaints.
class PaintedArea final : public QObject
{
public:
    // Gathers the region of every paint in the filtered widget's coordinates. The test empties it
    // to start a new count.
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        // Returning false lets the widget go on painting as usual.
        return false;
    }
};

// A fixed-height widget with no parent, handed to a card through addRow.
QWidget *rowOfHeight(int height)
{
    auto *row = new QWidget;
    row->setFixedHeight(height);
    return row;
}

} // namespace

class PaneKitTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Restores the light palette after every test, so a failed appearance test cannot leave later
    // tests in dark.
    void cleanup() { QApplication::setPalette(AppPalettes::light()); }

    // The expected card width is the column width less 42 px on each side. Narrow: 660 − 84 = 576.
    // Wide: the column stops at 1040, giving 956 rather than 1600 − 84.
    void theColumnStaysAtMost1040WideAtTheLeft_data()
    {
        QTest::addColumn<int>("paneWidth");
        QTest::addColumn<int>("cardWidth");
        QTest::newRow("narrow") << 660 << 660 - 2 * 42;
        QTest::newRow("wide") << 1600 << 1040 - 2 * 42;
    }

    void theColumnStaysAtMost1040WideAtTheLeft()
    {
        QFETCH(int, paneWidth);
        QFETCH(int, cardWidth);
        KestrionPaneScrollView pane;
        auto *card = new KestrionGlassCard;
        card->addRow(new KestrionValueRow(QStringLiteral("主要数据源"), QString()));
        pane.addBlock(card);
        pane.resize(paneWidth, 500);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The card's own origin mapped onto the pane gives its place on the pane, whatever lies
        // between them.
        const QRect onPane(card->mapTo(&pane, QPoint(0, 0)), card->size());
        QCOMPARE(onPane.left(), 42);
        QCOMPARE(onPane.top(), 70);
        QCOMPARE(onPane.width(), cardWidth);
        // An empty value still gives a whole row.
        QVERIFY(onPane.height() >= 54);
    }

    void theKeyboardGoesFromControlToControlAndStillScrolls()
    {
        // A tall pane: a switch at the top, and far below it a card with nothing to focus.
        KestrionPaneScrollView pane;
        auto *top = new KestrionGlassCard;
        auto *toggle = new KestrionToggleRow(QStringLiteral("精简模式"), QString());
        top->addRow(toggle);
        pane.addBlock(top);
        auto *below = new QWidget;
        below->setFixedHeight(1500);
        pane.addBlock(below);
        pane.resize(600, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        pane.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&pane));

        // Tab lands on the control and stays there, never on the pane, where it would show nowhere.
        for (int i = 0; i < 2; ++i) {
            // The first Tab goes to the pane, because nothing has focus yet. The second goes to
            // whatever has focus. Both times focus must end inside the toggle row.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &pane, Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused && toggle->isAncestorOf(focused));
        }
        // What lies below is still reached by the page keys.
        QTRY_VERIFY(pane.verticalScrollBar()->maximum() > 0);
        // PageDown is sent to the focused control inside the toggle row, yet the pane must still
        // scroll.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(pane.verticalScrollBar()->value() > 0);
    }

    void aCardsShadowIsRepaintedWhereItWasAndIs_data()
    {
        // upperFrom and upperTo are the upper card's row height before and after, and lowerTo is
        // the lower card's row height after. In the first row the upper row goes from 240 to 90,
        // so the lower card moves up by as much as the upper one shrank.
        QTest::addColumn<int>("upperFrom");
        QTest::addColumn<int>("upperTo");
        QTest::addColumn<int>("lowerTo");
        QTest::addColumn<bool>("hideLower");
        QTest::newRow("a card shrinks, the next moves up") << 240 << 90 << 90 << false;
        QTest::newRow("a card grows, the next moves down") << 90 << 240 << 90 << false;
        QTest::newRow("the last card shrinks") << 90 << 90 << 30 << false;
        QTest::newRow("the last card grows") << 90 << 90 << 200 << false;
        QTest::newRow("a card hides") << 90 << 90 << 90 << true;
    }

    void aCardsShadowIsRepaintedWhereItWasAndIs()
    {
        QFETCH(int, upperFrom);
        QFETCH(int, upperTo);
        QFETCH(int, lowerTo);
        QFETCH(bool, hideLower);
        KestrionPaneScrollView pane;
        auto *upper = new KestrionGlassCard;
        QWidget *upperRow = rowOfHeight(upperFrom);
        upper->addRow(upperRow);
        auto *lower = new KestrionGlassCard;
        QWidget *lowerRow = rowOfHeight(90);
        lower->addRow(lowerRow);
        pane.addBlock(upper);
        pane.addBlock(lower);
        pane.resize(600, 1000);
        PaintedArea area;
        // The filter sits on the column, so the painted regions are in the same coordinates as the
        // card geometries compared below.
        pane.column()->installEventFilter(&area);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        // The test waits for the first paint and then empties the region, so only repaints caused
        // by the change are counted.
        QTRY_VERIFY(!area.painted.isEmpty());
        const QList<QRect> before{upper->geometry(), lower->geometry()};
        area.painted = QRegion();

        upperRow->setFixedHeight(upperTo);
        lowerRow->setFixedHeight(lowerTo);
        lower->setVisible(!hideLower);
        // The test waits until layout has applied the new heights. A hidden lower card's height is
        // not checked.
        QTRY_VERIFY(upper->height() == upperTo && (hideLower || lower->height() == lowerTo));

        // Each card that moved, resized or hid: where its shadow was and where it is now.
        QRegion shadows;
        const QList<KestrionGlassCard *> cards{upper, lower};
        for (qsizetype i = 0; i < cards.size(); ++i) {
            // A hidden card counts as a null rect, so only the shadow where it was is added.
            const QRect now = cards[i]->isVisible() ? cards[i]->geometry() : QRect();
            // A card whose geometry did not change needs no repaint and is skipped.
            if (now == before[i])
                continue;
            shadows += KestrionGlassCard::shadowBounds(before[i]);
            if (!now.isNull())
                shadows += KestrionGlassCard::shadowBounds(now);
        }
        QVERIFY(!shadows.isEmpty());
        // Shadow bounds can reach past the column, and nothing outside the column can be painted
        // there, so they are clipped first.
        shadows &= pane.column()->rect();
        // This is a lambda, so each retry of the check below sees area.painted as it has grown by
        // then.
        const auto unpainted = [&] { return shadows.subtracted(area.painted); };
        QTRY_VERIFY2(unpainted().isEmpty(),
                     qPrintable(QStringLiteral("left unpainted: %1,%2 %3×%4")
                                    .arg(unpainted().boundingRect().x())
                                    .arg(unpainted().boundingRect().y())
                                    .arg(unpainted().boundingRect().width())
                                    .arg(unpainted().boundingRect().height())));
    }

    void aCardsShadowIsAsLightAsOneLayerOfItsBlack_data()
    {
        // The device pixel ratio of the backdrop image, so the shadow is checked at 1x, 1.5x and
        // 2x.
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("1x") << 1.0;
        QTest::newRow("1.5x") << 1.5;
        QTest::newRow("2x") << 2.0;
    }

    void aCardsShadowIsAsLightAsOneLayerOfItsBlack()
    {
        // Black at 0.035 on a light backdrop: just outside the card's sides and bottom, never
        // darker than one layer of it makes the backdrop, and still darker than the bare backdrop.
        QFETCH(qreal, ratio);
        const QColor backdrop(236, 238, 242);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *pane = new KestrionPaneScrollView;
        layout->addWidget(pane);
        auto *card = new KestrionGlassCard;
        card->addRow(new KestrionValueRow(QStringLiteral("主要数据源"), QStringLiteral("腾讯财经")));
        card->addRow(rowOfHeight(120));
        pane->addBlock(card);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QImage picture = fixture::flatBackdrop(window.size(), ratio, backdrop);
        // Only DrawChildren is passed, so the window's own background is not drawn and the flat
        // backdrop stays under the card.
        window.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        const QRectF onWindow(card->mapTo(&window, QPoint(0, 0)), card->size());
        const fixture::ShadowBand band =
            fixture::shadowBand(picture, onWindow, KestrionGlassCard::cornerRadius, backdrop);
        // darkest may not go past what one layer of black at 0.035 does to the backdrop. A
        // faintest of at least 1 means the band is darker than the bare backdrop everywhere it was
        // sampled.
        QVERIFY2(band.darkest <= fixture::darkeningAllowed(backdrop, 0.035),
                 qPrintable(QStringLiteral("%1 levels darker").arg(band.darkest)));
        QVERIFY2(band.faintest >= 1, "the shadow does not show all along the card");
    }

    void aRowIsAsTallAsItsMinimumOrItsTexts_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("subtitle");
        // The smallest height of each kind: 62 for a toggle row, 54 for a picker or value row.
        QTest::addColumn<int>("minimumHeight");
        QTest::newRow("toggle row") << "toggle"
                                    << "合并价格与涨跌幅，并压缩行高" << 62;
        QTest::newRow("toggle row, its subtitle wrapping")
            << "toggle"
            << "关闭后，已启用的提醒仍会按所选间隔监控；打开后，行情按所选间隔刷新，提醒也在每次刷新后检查一遍" << 62;
        QTest::newRow("picker row") << "picker"
                                    << "" << 54;
        QTest::newRow("value row") << "value"
                                   << "" << 54;
    }

    void aRowIsAsTallAsItsMinimumOrItsTexts()
    {
        QFETCH(QString, kind);
        QFETCH(QString, subtitle);
        QFETCH(int, minimumHeight);
        QWidget *row = nullptr;
        if (kind == QLatin1String("toggle"))
            row = new KestrionToggleRow(QStringLiteral("自动刷新"), subtitle);
        else if (kind == QLatin1String("picker"))
            row = new KestrionPickerRow(QStringLiteral("刷新间隔"));
        else
            row = new KestrionValueRow(QStringLiteral("主要数据源"), QStringLiteral("腾讯财经"));
        KestrionPaneScrollView pane;
        auto *card = new KestrionGlassCard;
        card->addRow(row);
        pane.addBlock(card);
        // Narrow enough for a long subtitle to take three lines.
        pane.resize(400, 500);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));

        // The union of the visible labels' geometries gives the height and place of the row's
        // texts.
        QRect texts;
        for (const KestrionLabel *label : row->findChildren<KestrionLabel *>()) {
            if (label->isVisible())
                texts |= label->geometry();
        }
        QVERIFY(!texts.isEmpty());
        // Padded at the sides only: the texts alone decide a taller row, and sit in its middle.
        QTRY_COMPARE(row->height(), std::max(minimumHeight, texts.height()));
        // QRect::bottom is inclusive, so the gap below the texts is height − 1 − bottom. The two
        // gaps may differ by 1 px.
        QVERIFY2(std::abs(texts.top() - (row->height() - 1 - texts.bottom())) <= 1,
                 qPrintable(QStringLiteral("texts from %1 to %2 in a row of %3")
                                .arg(texts.top())
                                .arg(texts.bottom())
                                .arg(row->height())));
        QCOMPARE(texts.left(), 20);
        // Only the row with a subtitle over 30 characters is expected to wrap and outgrow its
        // minimum.
        if (subtitle.size() > 30)
            QVERIFY(texts.height() > minimumHeight);
        // Rows with a switch must also centre the switch vertically, within 1 px.
        if (auto *control = row->findChild<ToggleSwitch *>())
            QVERIFY(std::abs(control->geometry().center().y() - row->rect().center().y()) <= 1);
    }

    void aToggleRowReportsOnlyTheUsersFlips()
    {
        KestrionToggleRow row(QStringLiteral("精简模式"), QStringLiteral("合并价格与涨跌幅，并压缩行高"));
        row.show();
        QSignalSpy flips(&row, &KestrionToggleRow::userToggled);
        // Turning the switch on by code emits no userToggled, and the knob jumps straight to the
        // on end.
        row.setOn(true);
        QVERIFY(row.isOn());
        QCOMPARE(flips.count(), 0);
        // Shown by code: no slide.
        QVERIFY(!fixture::child<ToggleSwitch>(&row, "toggleSwitch")->isSliding());
        QCOMPARE(fixture::child<ToggleSwitch>(&row, "toggleSwitch")->knobPosition(), 1.0);

        QTest::mouseClick(fixture::child<ToggleSwitch>(&row, "toggleSwitch"), Qt::LeftButton);
        QCOMPARE(flips.count(), 1);
        // The signal carries the new state, which is off after flipping from on.
        QCOMPARE(flips.first().first().toBool(), false);
        // The user's flip slides, and the animation ends with the knob at the off end.
        QVERIFY(fixture::child<ToggleSwitch>(&row, "toggleSwitch")->isSliding());
        QTRY_VERIFY(!fixture::child<ToggleSwitch>(&row, "toggleSwitch")->isSliding());
        QCOMPARE(fixture::child<ToggleSwitch>(&row, "toggleSwitch")->knobPosition(), 0.0);
    }

    void aPickerRowMarksOnlyWhatItIsTold()
    {
        KestrionPickerRow row(QStringLiteral("应用外观"));
        QSignalSpy picks(&row, &KestrionPickerRow::userSelected);
        row.addItem(QStringLiteral("跟随系统"), QStringLiteral("跟随系统"));
        row.addItem(QStringLiteral("浅色"), QStringLiteral("浅色"));
        // An index of -1 right after adding shows that addItem selected nothing.
        QCOMPARE(fixture::child<QComboBox>(&row, "picker")->currentIndex(), -1); // adding chose nothing
        row.setSelection(QStringLiteral("浅色"));
        QCOMPARE(row.selection(), QVariant(QStringLiteral("浅色")));
        // An unknown value clears the selection instead of keeping the last one. Picks stays at
        // zero because only code made selections.
        row.setSelection(QStringLiteral("紫色"));
        QCOMPARE(fixture::child<QComboBox>(&row, "picker")->currentIndex(), -1);
        QVERIFY(!row.selection().isValid());
        QCOMPARE(picks.count(), 0);
        QCOMPARE(fixture::child<QComboBox>(&row, "picker")->maximumWidth(), KestrionPickerRow::maximumPickerWidth);
    }

    void textsFollowTheAppearance()
    {
        QApplication::setPalette(AppPalettes::light());
        // note is never shown, yet it must follow the palette too.
        KestrionLabel title(QStringLiteral("外观"), Theme::font(14), Theme::Label::primary);
        KestrionLabel note(QStringLiteral("说明"), Theme::font(10), Theme::Label::secondary);
        title.show();
        // Theme::label's bool matches the palette in use: false under the light one, true under
        // the dark one.
        QCOMPARE(title.textColor(), Theme::label(Theme::Label::primary, false));
        // The program's palette reaches the widgets in the next turn.
        QApplication::setPalette(AppPalettes::dark());
        QTRY_COMPARE(title.textColor(), Theme::label(Theme::Label::primary, true));
        QCOMPARE(note.textColor(), Theme::label(Theme::Label::secondary, true));
        QApplication::setPalette(AppPalettes::light());
        QTRY_COMPARE(title.textColor(), Theme::label(Theme::Label::primary, false));
    }

    void aCutTextKeepsItsEndAndShowsWholeUnderThePointer()
    {
        // A name before its code: the name is cut as the label narrows, the code never. While cut,
        // the pointer finds the label and its tooltip holds the whole text; shown whole, the
        // pointer goes through the label as through every other text.
        const QString code = QStringLiteral(" · 00939");
        const QString text = QStringLiteral("中国建设银行股份有限公司境外上市外资股份有限公司") + code;
        QWidget window;
        KestrionLabel label(text, Theme::font(Theme::TextStyle::callout), Theme::Label::secondary, &window);
        label.setElided(true, code.size());
        // The size hint's width is the width at which the text fits uncut, and the window is made
        // that wide.
        const int whole = label.sizeHint().width();
        window.resize(whole, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The widths go from whole to half, then down to the minimum hint, then back to whole. The
        // last step checks that widening brings back the full text and clears the tooltip.
        for (const int width : {whole, whole / 2, label.minimumSizeHint().width(), whole}) {
            label.setGeometry(0, 0, width, 20);
            const QString shown = label.shownText();
            const bool cut = width < whole;
            QCOMPARE(shown == text, !cut);
            QVERIFY2(label.fontMetrics().horizontalAdvance(shown) <= width, qPrintable(shown));
            // When cut, the ellipsis sits just before the kept code, so the cut falls in the name.
            QVERIFY2(shown.endsWith(cut ? QStringLiteral("…") + code : code), qPrintable(shown));
            QVERIFY(shown.startsWith(QStringLiteral("中")));
            QCOMPARE(label.toolTip(), cut ? text : QString());
            // While the text is whole, childAt finds nothing at (5, 10), so the pointer reaches
            // what lies under the label.
            QCOMPARE(window.childAt(5, 10), cut ? &label : nullptr);
        }
    }
};

QTEST_MAIN(PaneKitTest)
#include "tst_PaneKit.moc"
