// The main window's place and size across starts: restored on a screen that still exists, and
// written when a move or resize comes to rest, when the window hides and when the program quits.

#include "mainwindow/WindowPlacement.h"

#include <QApplication>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {

const QString key = QStringLiteral("mainWindowGeometry");
const QSize minimumSize(200, 150);
const QRect defaultGeometry(10, 20, 320, 240);

} // namespace

class WindowPlacementTest final : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;

    /// A new start: a window placed as by default, then the placement.
    std::unique_ptr<QWidget> makeWindow()
    {
        auto window = std::make_unique<QWidget>(nullptr, Qt::FramelessWindowHint);
        window->setMinimumSize(minimumSize);
        window->setGeometry(defaultGeometry);
        new WindowPlacement(window.get(), m_settings.get(), key);
        return window;
    }

    static QRect screenRect() { return QGuiApplication::primaryScreen()->geometry(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_settings = std::make_unique<QSettings>(m_dir.filePath(QStringLiteral("Kestrion.conf")), QSettings::IniFormat);
        m_settings->clear();
    }

    void cleanup() { m_settings.reset(); }

    void restoresOnAScreenThatStillExists_data()
    {
        const QPoint inside = screenRect().topLeft() + QPoint(40, 30);
        QTest::addColumn<QVariant>("saved");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("nothing saved") << QVariant() << defaultGeometry;
        QTest::newRow("on the screen") << QVariant(QRect(inside, QSize(300, 220))) << QRect(inside, QSize(300, 220));
        QTest::newRow("on a screen that is gone")
            << QVariant(QRect(screenRect().bottomRight() + QPoint(500, 500), QSize(300, 220)))
            << QRect(defaultGeometry.topLeft(), QSize(300, 220));
        QTest::newRow("below the minimum size") << QVariant(QRect(inside, QSize(50, 40))) << QRect(inside, minimumSize);
        QTest::newRow("not a rectangle") << QVariant(QStringLiteral("garbage")) << defaultGeometry;
    }

    void restoresOnAScreenThatStillExists()
    {
        QFETCH(QVariant, saved);
        QFETCH(QRect, expected);
        if (saved.isValid())
            m_settings->setValue(key, saved);
        const auto window = makeWindow();
        QCOMPARE(window->geometry(), expected);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->geometry(), expected);
    }

    void writesWhenTheWindowRestsHidesOrTheProgramQuits_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("a move comes to rest") << QStringLiteral("rest");
        QTest::newRow("the window hides") << QStringLiteral("hide");
        QTest::newRow("the program quits") << QStringLiteral("quit");
    }

    void writesWhenTheWindowRestsHidesOrTheProgramQuits()
    {
        QFETCH(QString, how);
        const auto window = makeWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QRect moved(screenRect().topLeft() + QPoint(60, 50), QSize(280, 210));
        window->setGeometry(moved);
        QTRY_COMPARE(window->geometry(), moved);

        if (how == QLatin1String("rest")) {
            QTRY_COMPARE(m_settings->value(key).toRect(), moved);
        } else if (how == QLatin1String("hide")) {
            window->hide();
            QCOMPARE(m_settings->value(key).toRect(), moved);
        } else {
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCOMPARE(QApplication::exec(), 0);
            QCOMPARE(m_settings->value(key).toRect(), moved);
        }

        // The next start finds it there.
        window->hide();
        QCOMPARE(makeWindow()->geometry(), moved);
    }

    void aWindowNeverShownWritesNothing()
    {
        {
            const auto window = makeWindow();
            window->resize(400, 300);
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCOMPARE(QApplication::exec(), 0);
        }
        QVERIFY(!m_settings->contains(key));
    }
};

QTEST_MAIN(WindowPlacementTest)
#include "tst_WindowPlacement.moc"
