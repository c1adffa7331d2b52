// An alert is a sheet of the program's own over its window: frameless, window-modal, centred,
// the title in full, and one "好" that closes it, as Return and Escape do.

#include "support/Children.h"
#include "ui/MessageAlert.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class MessageAlertTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void isASheetOverItsWindowThatOneButtonCloses_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dismissal");
        const QString save = QStringLiteral("无法保存提醒");
        const QString update = QStringLiteral("无法更新提醒");
        QTest::newRow("好") << save << "click";
        QTest::newRow("Return") << update << "return";
        QTest::newRow("Escape") << save << "escape";
    }

    void isASheetOverItsWindowThatOneButtonCloses()
    {
        QFETCH(QString, title);
        QFETCH(QString, dismissal);
        // The content covers the right 700 px. Its centre in window coordinates would be (550,
        // 300), but the alert must sit at the window's centre, (450, 300), even though its parent
        // is the content.
        QWidget window;
        window.resize(900, 600);
        auto *content = new QWidget(&window);
        content->setGeometry(200, 0, 700, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString message = QStringLiteral("提醒阈值必须大于 0。");
        // The QPointer turns null when the alert is deleted, which lets the end of the test wait
        // for its deletion.
        QPointer<MessageAlert> alert = MessageAlert::open(content, title, message);
        QVERIFY(QTest::qWaitForWindowExposed(alert.data()));
        QCOMPARE(alert->parentWidget(), content);
        QVERIFY(alert->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(alert->windowModality(), Qt::WindowModal);
        QCOMPARE(alert->geometry().center(), window.geometry().center());
        QVERIFY(window.geometry().contains(alert->geometry()));

        // The title in full, on one line, and the message.
        QCOMPARE(alert->title(), title);
        QCOMPARE(alert->message(), message);
        const QLabel *titleLabel = fixture::child<QLabel>(alert.data(), "titleLabel");
        QVERIFY(titleLabel->isVisible());
        // If the label is at least as wide as the title's advance, the title is shown whole and
        // not cut.
        QVERIFY(titleLabel->width() >= QFontMetrics(titleLabel->font()).horizontalAdvance(title));
        const QList<QPushButton *> buttons = alert->findChildren<QPushButton *>();
        QCOMPARE(buttons.size(), 1);
        QCOMPARE(buttons.first()->text(), QStringLiteral("好"));

        QSignalSpy finished(alert.data(), &QDialog::finished);
        // The row's dismissal picks the way out: a click on okButton, or the Return or Escape key
        // sent to the dialog.
        if (dismissal == QLatin1String("click"))
            QTest::mouseClick(fixture::child<QPushButton>(alert.data(), "okButton"), Qt::LeftButton);
        else
            QTest::keyClick(alert.data(), dismissal == QLatin1String("return") ? Qt::Key_Return : Qt::Key_Escape);
        // finished is counted right after the click or key, with no waiting. Deletion may come
        // later, so it is awaited.
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(alert.isNull()); // deleted once dismissed
    }
};

QTEST_MAIN(MessageAlertTest)
#include "tst_MessageAlert.moc"
