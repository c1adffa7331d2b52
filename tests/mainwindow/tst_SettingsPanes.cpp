// The display and data panes against a real settings store on a temporary INI file and a
// real autostart entry: what they show, what the user's actions write, and that nothing else
// writes.

#include "MainWindowFixture.h"

#include "mainwindow/SectionPanes.h"
#include "mainwindow/panes/KestrionAboutPane.h"
#include "mainwindow/panes/KestrionDataPane.h"
#include "mainwindow/panes/KestrionDisplayPane.h"
#include "mainwindow/panes/KestrionMenuContentRow.h"
#include "support/AccessibleTree.h"
#include "support/Children.h"
#include "support/ReadableTexts.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionIconTile.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPickerRow.h"
#include "ui/kit/KestrionPullDownButton.h"
#include "ui/kit/KestrionToggleRow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using mainwindowtest::Fixture;

namespace {

// Looks up the row's button by the object name "pullDown".
KestrionPullDownButton *pullDown(const KestrionMenuContentRow &row)
{
    return fixture::child<KestrionPullDownButton>(&row, "pullDown");
}

/// Clicks the action in its menu, as the user would after opening the pull-down.
void clickMenuAction(KestrionMenuContentRow &row, MenuRowField field)
{
    // popup() returns at once, unlike a menu opened through its button, so the helper can go on to
    // click inside it; it is placed just below the button.
    QMenu *menu = fixture::child<QMenu>(&row, "menu");
    menu->popup(pullDown(row)->mapToGlobal(QPoint(0, pullDown(row)->height())));
    // A QVERIFY failure here returns from this helper only; the failure is still recorded for the
    // calling test.
    QVERIFY(QTest::qWaitForWindowExposed(menu));
    QAction *action = row.action(field);
    // Clicks the centre of the action's own geometry within the menu.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    // Closed by hand because ticking an item leaves the menu open, as
    // theFieldsMenuStaysOpenWhileTheUserTicks shows.
    menu->hide();
}

/// Picks the item at `index` in the row's pop-up, with the arrow keys and Return.
void pick(KestrionPickerRow &row, int index)
{
    QComboBox *picker = fixture::child<QComboBox>(&row, "picker");
    picker->showPopup();
    QAbstractItemView *list = picker->view();
    QVERIFY(QTest::qWaitForWindowExposed(list->window()));
    // With no current row, one Down gives the list a starting row; the loops then step to `index`,
    // e.g. from row 3 to row 1 with two Ups.
    if (!list->currentIndex().isValid())
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex().row() < index)
        QTest::keyClick(list, Qt::Key_Down);
    while (list->currentIndex().row() > index)
        QTest::keyClick(list, Qt::Key_Up);
    // Return commits the current row as the picker's choice.
    QTest::keyClick(list, Qt::Key_Return);
}

// Labels of the checked actions in allCases order, so test expectations must list fields in that
// order.
QStringList checkedFields(const KestrionMenuContentRow &row)
{
    QStringList fields;
    for (MenuRowField field : menurowfield::allCases()) {
        if (row.action(field)->isChecked())
            fields << KestrionMenuContentRow::fieldLabel(field);
    }
    return fields;
}

// Labels of the disabled actions, i.e. the fields the user may not switch off in the current
// state.
QStringList disabledFields(const KestrionMenuContentRow &row)
{
    QStringList fields;
    for (MenuRowField field : menurowfield::allCases()) {
        if (!row.action(field)->isEnabled())
            fields << KestrionMenuContentRow::fieldLabel(field);
    }
    return fields;
}

} // namespace

class SettingsPanesTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row lists entries that must appear in the pane's accessible tree, in describe's format,
    // with " on" or " off" added for checkable nodes.
    void panesAreReadByAssistiveTechnology_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QStringList>("read");

        QTest::newRow("display") << QStringLiteral("display")
                                 << QStringList{
                                        QStringLiteral("StaticText 通用设置"),
                                        QStringLiteral("StaticText 登录时启动"),
                                        QStringLiteral("StaticText 登录 Linux 后自动启动，仅显示系统托盘"),
                                        QStringLiteral("CheckBox 登录时启动 [Toggle,SetFocus] off"),
                                        QStringLiteral("CheckBox 精简模式 [Toggle,SetFocus] on"),
                                        QStringLiteral("StaticText 外观"),
                                        QStringLiteral("ButtonMenu 菜单展开内容 = 已选 4 项 [ShowMenu,Press,SetFocus]"),
                                        QStringLiteral("ComboBox 应用外观 = 深色 [ShowMenu,Press,SetFocus]"),
                                        QStringLiteral("ComboBox 涨跌颜色 = 涨红跌绿 [ShowMenu,Press,SetFocus]")};
        QTest::newRow("data") << QStringLiteral("data")
                              << QStringList{QStringLiteral("StaticText 行情刷新"),
                                             QStringLiteral("CheckBox 自动刷新 [Toggle,SetFocus] on"),
                                             QStringLiteral("ComboBox 刷新间隔 = 5 分钟 [ShowMenu,Press,SetFocus]"),
                                             QStringLiteral("StaticText 主要数据源"),
                                             QStringLiteral("StaticText 腾讯财经"),
                                             QStringLiteral("StaticText 故障兜底"),
                                             QStringLiteral("StaticText 东方财富")};
        QTest::newRow("about") << QStringLiteral("about")
                               << QStringList{QStringLiteral("StaticText 关于 Kestrion"),
                                              QStringLiteral("StaticText Kestrion"),
                                              QStringLiteral("StaticText 轻量的 Linux 股票盯盘工具")};
    }

    void panesAreReadByAssistiveTechnology()
    {
        QFETCH(QString, pane);
        QFETCH(QStringList, read);

        Fixture fixture;
        // Settings written before the pane is built, so the expected entries show compact mode on,
        // the dark appearance and the 300-second interval.
        fixture.settings.setCompactMode(true);
        fixture.settings.setAppearance(AppearanceMode::dark);
        fixture.settings.setRefreshInterval(300);
        std::unique_ptr<QWidget> shown;
        // Any pane name other than display or data builds the about pane.
        if (pane == QStringLiteral("display"))
            shown = std::make_unique<KestrionDisplayPane>(fixture.settings);
        else if (pane == QStringLiteral("data"))
            shown = std::make_unique<KestrionDataPane>(*fixture.store, fixture.settings);
        else
            shown = std::make_unique<KestrionAboutPane>();
        // Shown and exposed before walking, so the tree reflects laid-out, visible widgets.
        shown->resize(900, 1200);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

        QStringList all;
        for (QAccessibleInterface *node : accessibletree::walk(shown.get())) {
            // Hidden and unnamed nodes are left out; only named, visible ones are matched.
            if (node->state().invisible || node->text(QAccessible::Name).isEmpty())
                continue;
            QString entry = accessibletree::describe(node);
            if (node->state().checkable)
                entry += node->state().checked ? QStringLiteral(" on") : QStringLiteral(" off");
            all.append(entry);
        }
        // Each expected entry must be present somewhere; order and extra entries are not checked,
        // and a failure prints the whole walk joined by "|".
        for (const QString &entry : read)
            QVERIFY2(all.contains(entry), qPrintable(entry + QStringLiteral(" in ") + all.join(u'|')));

        // The section headers' tiles repeat their titles and are not read.
        const QList<KestrionIconTile *> tiles = shown->findChildren<KestrionIconTile *>();
        // Guards against the loop below passing with no tiles at all.
        QVERIFY(!tiles.isEmpty());
        for (KestrionIconTile *tile : tiles) {
            QAccessibleInterface *element = QAccessible::queryAccessibleInterface(tile);
            // Each tile is marked invisible to assistive technology and exposes no children.
            QVERIFY(element->state().invisible);
            QCOMPARE(element->childCount(), 0);
        }
    }

    // Each row names a pane and the title of one of its pop-up controls.
    void pickersOpenThroughTheirAccessibleAction_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("title");
        QTest::newRow("appearance") << "display"
                                    << "应用外观";
        QTest::newRow("colour style") << "display"
                                      << "涨跌颜色";
        QTest::newRow("row fields") << "display"
                                    << "菜单展开内容";
        QTest::newRow("interval") << "data"
                                  << "刷新间隔";
    }

    void pickersOpenThroughTheirAccessibleAction()
    {
        QFETCH(QString, pane);
        QFETCH(QString, title);

        Fixture fixture;
        std::unique_ptr<QWidget> shown;
        if (pane == QStringLiteral("display"))
            shown = std::make_unique<KestrionDisplayPane>(fixture.settings);
        else
            shown = std::make_unique<KestrionDataPane>(*fixture.store, fixture.settings);
        shown->resize(900, 1200);
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));

        // Takes the last matching node that is not StaticText, since a plain label may carry the
        // same text as the control.
        QAccessibleInterface *control = nullptr;
        for (QAccessibleInterface *node : accessibletree::walk(shown.get())) {
            if (node->text(QAccessible::Name) == title && node->role() != QAccessible::StaticText)
                control = node;
        }
        QVERIFY2(control, qPrintable(title));
        // The choice is also text: that is what the desktop's accessibility bus passes on.
        QAccessibleTextInterface *text = control->textInterface();
        QVERIFY(text);
        // The text interface's whole text equals the accessible value, and that value is not
        // empty.
        QCOMPARE(text->text(0, text->characterCount()), control->text(QAccessible::Value));
        QVERIFY(!control->text(QAccessible::Value).isEmpty());
        // Closed to begin with, but announced as having a pop-up.
        QVERIFY(!control->state().expanded);
        QVERIFY(control->state().hasPopup);

        if (auto *picker = qobject_cast<QComboBox *>(control->object())) {
            // For a combo box the show-menu action opens the pop-up without blocking, so the test
            // can wait for it and check the expanded state.
            control->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            QVERIFY(QTest::qWaitForWindowExposed(picker->view()->window()));
            QVERIFY(control->state().expanded);
            picker->hidePopup();
            // The collapsed state may update a turn after hidePopup, hence the poll.
            QTRY_VERIFY(!control->state().expanded);
            return;
        }
        // A button's menu runs its own loop until it closes: look while it is open, then close it.
        auto *button = qobject_cast<QPushButton *>(control->object());
        QVERIFY(button && button->menu());
        bool expandedWhileOpen = false;
        // aboutToShow fires inside the menu's own loop: the state is recorded there and a queued
        // close ends that loop, so doAction below can return.
        connect(button->menu(), &QMenu::aboutToShow, this, [&] {
            expandedWhileOpen = control->state().expanded;
            QMetaObject::invokeMethod(button->menu(), &QMenu::close, Qt::QueuedConnection);
        });
        QSignalSpy closed(button->menu(), &QMenu::aboutToHide);
        // doAction blocks until the menu closes, so the hide signal has already fired exactly once
        // when it returns.
        control->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
        QCOMPARE(closed.size(), 1);
        QVERIFY(expandedWhileOpen);
        // Collapsed again once the menu is gone.
        QVERIFY(!control->state().expanded);
    }

    // Each row gives a pane and a phrase about the tray that must appear in its readable texts.
    void theTrayHasOneName_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("naming");
        QTest::newRow("display") << "display"
                                 << "登录 Linux 后自动启动，仅显示系统托盘";
        QTest::newRow("help") << "help"
                              << "Kestrion 仍在系统托盘后台运行";
    }

    void theTrayHasOneName()
    {
        QFETCH(QString, pane);
        QFETCH(QString, naming);
        Fixture fixture;
        const SectionPanes panes = SectionPanes::standard();
        // The factory-built widget has no parent here, so the unique_ptr owns and deletes it.
        std::unique_ptr<QWidget> widget(pane == QLatin1String("display") ? panes.display(fixture.context())
                                                                         : panes.help(fixture.context()));
        const QStringList texts = readabletexts::of(widget.get());
        // No text may name the tray in a way namingTheTrayWrongly flags, while the expected phrase
        // must still appear.
        QCOMPARE(readabletexts::namingTheTrayWrongly(widget.get()), QStringList());
        QVERIFY2(texts.join(QLatin1Char('\n')).contains(naming), qPrintable(texts.join(QLatin1Char('|'))));
    }

    // Each row gives a stored raw value and the button label, checked fields and disabled fields
    // it must produce.
    void rowFieldsPullDownStates_data()
    {
        QTest::addColumn<qint64>("stored");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QStringList>("disabled");
        const QStringList defaults{"图标", "名称", "涨跌幅", "曲线"};
        // Raw values 51 and 0 both show the same four default fields, with the name field locked
        // on.
        QTest::newRow("defaults (51)") << qint64(51) << "已选 4 项" << defaults << QStringList{"名称"};
        QTest::newRow("neither name nor code (0)") << qint64(0) << "已选 4 项" << defaults << QStringList{"名称"};
        // With only the code field of the two identifying fields present, that field is the one
        // locked on.
        QTest::newRow("code alone (20)") << qint64(20) << "已选 2 项" << QStringList{"代码", "涨跌幅"}
                                         << QStringList{"代码"};
        // With both name and code present, neither is locked and all five show.
        QTest::newRow("name and code (55)")
            << qint64(55) << "已选 5 项" << QStringList{"图标", "名称", "代码", "涨跌幅", "曲线"} << QStringList{};
    }

    void rowFieldsPullDownStates()
    {
        QFETCH(qint64, stored);
        QFETCH(QString, label);
        QFETCH(QStringList, checked);
        QFETCH(QStringList, disabled);
        // The second argument seeds the stored settings, here the raw menuRowFieldsV2 value.
        Fixture fixture({}, {{QStringLiteral("menuRowFieldsV2"), stored}});
        KestrionMenuContentRow row(fixture.settings);
        QCOMPARE(pullDown(row)->text(), label);
        QCOMPARE(checkedFields(row), checked);
        QCOMPARE(disabledFields(row), disabled);
        // The button keeps a fixed width whatever its label says.
        QCOMPARE(pullDown(row)->width(), KestrionMenuContentRow::pullDownWidth);
    }

    void theFieldsMenuOpensAtLeastAsWideAsItsButton()
    {
        Fixture fixture;
        KestrionMenuContentRow row(fixture.settings);
        row.resize(600, 62);
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QMenu *menu = fixture::child<QMenu>(&row, "menu");
        // The button's menu runs its own loop: measure it once it is up, then close it.
        int openWidth = 0;
        connect(menu, &QMenu::aboutToShow, this, [&] {
            // Queued from aboutToShow so it runs inside the menu's loop once the menu is up and
            // has its final size.
            QMetaObject::invokeMethod(
                menu,
                [&] {
                    openWidth = menu->isVisible() ? menu->width() : -1;
                    menu->close();
                },
                Qt::QueuedConnection);
        });
        // The click opens the menu through the button; the poll waits for the queued measurement.
        QTest::mouseClick(pullDown(row), Qt::LeftButton);
        QTRY_VERIFY(openWidth != 0);
        // The menu must be at least as wide as the button it drops from.
        QVERIFY2(openWidth >= pullDown(row)->width(),
                 qPrintable(QStringLiteral("%1 under a %2 button").arg(openWidth).arg(pullDown(row)->width())));
    }

    void switchingFieldsFollowsTheNameOrCodeRule()
    {
        Fixture fixture;
        KestrionMenuContentRow row(fixture.settings);
        row.resize(600, 62);
        row.show();

        // Code on: both can now be switched off.
        clickMenuAction(row, MenuRowField::symbol);
        QCOMPARE(fixture.settings.menuRowFieldsRaw(), qint64(55));
        QTRY_COMPARE(pullDown(row)->text(), QStringLiteral("已选 5 项"));
        QCOMPARE(disabledFields(row), QStringList());

        // Name off: code is the last of the two and cannot go.
        clickMenuAction(row, MenuRowField::name);
        // Turning name off stores 53 and leaves code as the only one of the two, so it becomes
        // disabled.
        QCOMPARE(fixture.settings.menuRowFieldsRaw(), qint64(53));
        QTRY_COMPARE(disabledFields(row), QStringList{"代码"});
        QSignalSpy writes(&fixture.settings, &SettingsStore::changed);
        clickMenuAction(row, MenuRowField::symbol);
        // Clicking the disabled code action writes nothing and leaves it checked.
        QCOMPARE(writes.count(), 0);
        QVERIFY(row.action(MenuRowField::symbol)->isChecked());
    }

    void theFieldsMenuStaysOpenWhileTheUserTicks()
    {
        Fixture fixture;
        KestrionMenuContentRow row(fixture.settings);
        row.resize(600, 62);
        row.show();
        QMenu *menu = fixture::child<QMenu>(&row, "menu");
        // Opened with popup() so the test keeps control while the menu is up.
        menu->popup(pullDown(row)->mapToGlobal(QPoint(0, pullDown(row)->height())));
        QVERIFY(QTest::qWaitForWindowExposed(menu));

        // Two clicks and a key, and the menu is still there showing what the store keeps.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(row.action(MenuRowField::symbol)).center());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(row.action(MenuRowField::price)).center());
        menu->setActiveAction(row.action(MenuRowField::chart));
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(menu->isVisible());
        // After all three the menu is still open, and its ticks match the store: chart is gone
        // from both.
        QCOMPARE(checkedFields(row), (QStringList{"图标", "名称", "代码", "最新价", "涨跌幅"}));
        QVERIFY(!fixture.settings.menuRowFields().contains(MenuRowField::chart));
        QTRY_COMPARE(pullDown(row)->text(), QStringLiteral("已选 5 项"));

        // Escape closes it, as any menu.
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
    }

    void theIntervalPickerShowsOnlyItsOwnOptions_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<int>("index");
        // 120 is the fourth option, a missing value falls back to 60 at index 2, and 45 and 5
        // match no option, leaving the picker with no current item.
        QTest::newRow("an option") << QVariant(120.0) << 3;
        QTest::newRow("absent: the default of 60") << QVariant() << 2;
        QTest::newRow("between options") << QVariant(45.0) << -1;
        QTest::newRow("below the loop's floor") << QVariant(5.0) << -1;
    }

    void theIntervalPickerShowsOnlyItsOwnOptions()
    {
        QFETCH(QVariant, stored);
        QFETCH(int, index);
        // The interval is seeded only for rows with a value, so the "absent" row exercises the
        // default.
        Fixture fixture({},
                        stored.isValid() ? QVariantMap{{QStringLiteral("refreshInterval"), stored}} : QVariantMap());
        KestrionDataPane pane(*fixture.store, fixture.settings);
        pane.resize(660, 700);
        pane.show();
        QComboBox *picker =
            fixture::child<QComboBox>(fixture::child<KestrionPickerRow>(&pane, "intervalRow"), "picker");
        QCOMPARE(picker->currentIndex(), index);
        // Five options whatever was stored.
        QCOMPARE(picker->count(), 5);
        // Showing it stored nothing: an odd value stays as it was.
        QCoreApplication::processEvents();
        QCOMPARE(fixture.settings.refreshInterval(), stored.isValid() ? stored.toDouble() : 60.0);

        // The user's choice is stored as seconds.
        pick(*fixture::child<KestrionPickerRow>(&pane, "intervalRow"), 1);
        QCOMPARE(fixture.settings.refreshInterval(), 30.0);
        QTRY_COMPARE(picker->currentIndex(), 1);
    }

    void controlsWriteOnlyOnTheUsersActions()
    {
        // Both values are ones the panes cannot show as a choice: 45 is between interval options
        // and the appearance string is not a known mode.
        Fixture fixture(
            {}, {{QStringLiteral("refreshInterval"), 45.0}, {QStringLiteral("appearance"), QStringLiteral("未知")}});
        KestrionDisplayPane display(fixture.settings);
        KestrionDataPane data(*fixture.store, fixture.settings);
        QSignalSpy writes(&fixture.settings, &SettingsStore::changed);
        QSignalSpy launchWrites(&fixture.settings, &SettingsStore::launchAtLoginChanged);
        // Showing, hiding and showing again runs each pane's show-time refresh more than once;
        // none of it may write.
        display.show();
        data.show();
        display.hide();
        display.show();
        QCoreApplication::processEvents();
        QCOMPARE(writes.count(), 0);
        // Showing the panes must not create the autostart entry either.
        QVERIFY(!QFile::exists(fixture.autostartPath()));

        // Changes made elsewhere are shown, and nothing is written back.
        fixture.settings.setCompactMode(true);
        fixture.settings.setAutoRefresh(false);
        fixture.settings.setRefreshInterval(300);
        fixture.settings.setAppearance(AppearanceMode::dark);
        fixture.settings.setColorStyle(ChangeColorStyle::monochrome);
        fixture.settings.setField(MenuRowField::price, true);
        // Six setters, six changed signals; these are the baseline for the writes that follow.
        QCOMPARE(writes.count(), 6);
        // The panes follow the store possibly a turn later, hence the poll before the rest are
        // read.
        QTRY_VERIFY(fixture::child<KestrionToggleRow>(&display, "compactModeRow")->isOn());
        QVERIFY(!fixture::child<KestrionToggleRow>(&data, "autoRefreshRow")->isOn());
        QCOMPARE(fixture::child<KestrionPickerRow>(&data, "intervalRow")->selection(), QVariant(300.0));
        QCOMPARE(fixture::child<KestrionPickerRow>(&display, "appearanceRow")->selection(),
                 QVariant(QStringLiteral("深色")));
        QCOMPARE(fixture::child<KestrionPickerRow>(&display, "colorStyleRow")->selection(),
                 QVariant(QStringLiteral("黑色")));
        QCOMPARE(fixture::child<KestrionPullDownButton>(
                     fixture::child<KestrionMenuContentRow>(&display, "menuContentRow"), "pullDown")
                     ->text(),
                 QStringLiteral("已选 5 项"));
        // One more turn gives any write-back a chance to happen; the count must stay at six,
        // launchAtLogin must not be signalled and the interval stays 300.
        QCoreApplication::processEvents();
        QCOMPARE(writes.count(), 6);
        QCOMPARE(launchWrites.count(), 0);
        QCOMPARE(fixture.settings.refreshInterval(), 300.0);

        // The user's flip writes once.
        QTest::mouseClick(
            fixture::child<ToggleSwitch>(fixture::child<KestrionToggleRow>(&display, "compactModeRow"), "toggleSwitch"),
            Qt::LeftButton);
        // Compact mode was on, so the click turns it off with exactly one write.
        QCOMPARE(fixture.settings.compactMode(), false);
        QCOMPARE(writes.count(), 7);
    }

    void launchAtLoginFailureShowsTheReasonAndTheRealState()
    {
        Fixture fixture;
        // A file where the autostart folder should be: the entry cannot be written.
        QFile blocker(QFileInfo(fixture.autostartPath()).path());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        KestrionDisplayPane pane(fixture.settings);
        pane.resize(660, 700);
        pane.show();
        ToggleSwitch *toggle =
            fixture::child<ToggleSwitch>(fixture::child<KestrionToggleRow>(&pane, "launchAtLoginRow"), "toggleSwitch");
        // The entry does not exist yet, so the switch starts off.
        QVERIFY(!toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(!toggle->isChecked()); // back to what the desktop will do
        // The error starts with the pane's fixed lead and has more text after it, and the label
        // shows it verbatim.
        QVERIFY(pane.loginError().has_value());
        const QString error = *pane.loginError();
        QVERIFY2(error.startsWith(KestrionDisplayPane::loginErrorLead()), qPrintable(error));
        QVERIFY2(error.size() > KestrionDisplayPane::loginErrorLead().size(), qPrintable(error)); // the reason follows
        QVERIFY(fixture::child<KestrionLabel>(&pane, "loginErrorLabel")->isVisible());
        QCOMPARE(fixture::child<KestrionLabel>(&pane, "loginErrorLabel")->text(), error);

        // Once it can be written, the next flip succeeds and the error goes.
        QVERIFY(QFile::remove(blocker.fileName()));
        QTest::mouseClick(toggle, Qt::LeftButton);
        QVERIFY(toggle->isChecked());
        QVERIFY(!pane.loginError().has_value());
        QVERIFY(!fixture::child<KestrionLabel>(&pane, "loginErrorLabel")->isVisible());
        // A successful flip leaves the entry file on disk.
        QVERIFY(QFile::exists(fixture.autostartPath()));
    }

    void launchAtLoginShowsTheDesktopsStateWhenShown()
    {
        Fixture fixture;
        // The autostart folder is created first so setLaunchAtLogin can write the entry.
        QVERIFY(QDir().mkpath(QFileInfo(fixture.autostartPath()).path()));
        fixture.settings.setLaunchAtLogin(true);
        KestrionDisplayPane pane(fixture.settings);
        QVERIFY(!fixture::child<KestrionToggleRow>(&pane, "launchAtLoginRow")
                     ->isOn()); // built off, as the router builds it
        // Showing the pane reads the desktop's real state and turns the switch on.
        pane.show();
        QVERIFY(fixture::child<KestrionToggleRow>(&pane, "launchAtLoginRow")->isOn());
        // Removed behind the pane's back: the next showing follows.
        QVERIFY(QFile::remove(fixture.autostartPath()));
        pane.hide();
        pane.show();
        QVERIFY(!fixture::child<KestrionToggleRow>(&pane, "launchAtLoginRow")->isOn());
    }

    void refreshNowFollowsTheStore()
    {
        // A single Shanghai stock that the fixture's watchlist starts with.
        const Stock moutai =
            watchlisttest::makeStock(QStringLiteral("600519"), QStringLiteral("贵州茅台"), StockMarket::shanghai, 0);
        Fixture fixture({moutai});
        KestrionDataPane pane(*fixture.store, fixture.settings);
        pane.resize(660, 700);
        pane.show();
        // Before any refresh the label shows the not-yet-updated text and the button is enabled.
        QCOMPARE(fixture::child<KestrionLabel>(&pane, "lastUpdateLabel")->text(), QStringLiteral("尚未更新"));
        QVERIFY(fixture::child<QPushButton>(&pane, "refreshButton")->isEnabled());

        QTest::mouseClick(fixture::child<QPushButton>(&pane, "refreshButton"), Qt::LeftButton);
        // The click starts the store's refresh synchronously; the button's disabling may follow a
        // turn later.
        QVERIFY(fixture.store->isRefreshing());
        QTRY_VERIFY(!fixture::child<QPushButton>(&pane, "refreshButton")->isEnabled());

        // Every quote failed: the line keeps what it had.
        QuoteResults failed;
        // The test completes the recorded quote and intraday fetches by hand, and the refresh ends
        // only after both are completed.
        failed.insert(moutai.id, watchlisttest::quoteFailure());
        fixture.quotes->fetches.last().complete(failed);
        fixture.intraday->fetches.last().complete({});
        QTRY_VERIFY(fixture::child<QPushButton>(&pane, "refreshButton")->isEnabled());
        // A refresh where every quote failed leaves the last-update line unchanged.
        QCOMPARE(fixture::child<KestrionLabel>(&pane, "lastUpdateLabel")->text(), QStringLiteral("尚未更新"));

        QTest::mouseClick(fixture::child<QPushButton>(&pane, "refreshButton"), Qt::LeftButton);
        QTRY_VERIFY(!fixture::child<QPushButton>(&pane, "refreshButton")->isEnabled());
        QuoteResults arrived;
        // A real quote this time, so the store records an update time.
        arrived.insert(moutai.id, watchlisttest::makeQuote(moutai, 1500));
        fixture.quotes->fetches.last().complete(arrived);
        fixture.intraday->fetches.last().complete({});
        QTRY_VERIFY(fixture::child<QPushButton>(&pane, "refreshButton")->isEnabled());
        QVERIFY(fixture.store->lastUpdated().has_value());
        // The label must equal lastUpdateText for the store's time and begin with the update
        // prefix.
        QTRY_COMPARE(fixture::child<KestrionLabel>(&pane, "lastUpdateLabel")->text(),
                     KestrionDataPane::lastUpdateText(fixture.store->lastUpdated()));
        QVERIFY(
            fixture::child<KestrionLabel>(&pane, "lastUpdateLabel")->text().startsWith(QStringLiteral("上次更新：")));
    }

    void lastUpdateShowsTheTimeWithSecondsOnly_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("text");
        // Each row gives a locale and the exact text for the fixed time below.
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << "上次更新：14:05:09";
        // Long formats with the zone in brackets and CLDR's day period "B".
        QTest::newRow("zh_HK") << QLocale(QLocale::Chinese, QLocale::HongKong) << "上次更新：下午2:05:09";
        QTest::newRow("zh_TW") << QLocale(QLocale::Chinese, QLocale::Taiwan) << "上次更新：下午2:05:09";
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << "上次更新：2:05:09 PM";
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << "上次更新：14:05:09";
    }

    void lastUpdateShowsTheTimeWithSecondsOnly()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, text);
        // A fixed time of 14:05:09; only the locale's time with seconds is shown, e.g. en_US gives
        // 2:05:09 PM and de_DE keeps 14:05:09, with no date.
        const QDateTime updated(QDate(2024, 5, 6), QTime(14, 5, 9));
        QCOMPARE(KestrionDataPane::lastUpdateText(updated, locale), text);
    }
};

// The test runner again needs a QApplication for the widgets it builds.
QTEST_MAIN(SettingsPanesTest)
#include "tst_SettingsPanes.moc"
