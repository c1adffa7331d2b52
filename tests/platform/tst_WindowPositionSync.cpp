/*
 * Checks WindowPositionSync under an X11 window manager: a framed main window shows frameless,
 * window-modal sheets that centre themselves on it, and where Qt says each sheet is gets compared
 * with where the X server says it stands. When engaged, the sync corrects misread positions and
 * emits corrected with the window; it must engage with the running Qt, stay off for another
 * version and stay off without X11. Whether Qt misreads depends on timing, so the loops show up to
 * sheetsToShow sheets until the sought case appears.
 */
#include "platform/WindowPositionSync.h"

#include "support/DesktopX11.h"

#include <QDialog>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {

/// A sheet as the program's are: frameless, window-modal, centred over the window it belongs
/// to as it is shown, once its own window exists and before that is mapped.
class Sheet final : public QDialog
{
public:
    // The parent may be a widget inside another sheet; showEvent centres on that widget's
    // top-level window, so an alert opened from a sheet's body sits over the sheet.
    explicit Sheet(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
        , m_body(new QLabel(QStringLiteral("提醒"), this))
    {
        setWindowModality(Qt::WindowModal);
        (new QVBoxLayout(this))->addWidget(m_body);
    }

    /// A widget inside the sheet, for what opens from within it.
    QWidget *body() const { return m_body; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        // Sized first so width() and height() are final: at 240 by 140 the top-left lands 120 left
        // of and 70 above the centre of the anchor's frame.
        resize(240, 140);
        const QWidget *anchor = parentWidget()->window();
        move(anchor->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    }

private:
    QLabel *m_body;
};

/// Sheets shown one after another until one misread is seen, for whether Qt misreads a window's
/// place depends on when it reads the server's event against the window manager's work.
constexpr int sheetsToShow = 150;

} // namespace

class WindowPositionSyncTest final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void correctsSheetsQtMisplacedUnderAWindowManager()
    {
        KESTRION_REQUIRE_WINDOW_MANAGER();
        QWidget main;
        main.resize(600, 480);
        main.move(120, 90);
        // Parented to main, which frees it.
        auto *sync = new WindowPositionSync(&main);
        QVERIFY2(sync->isEngaged(),
                 "the workaround does not engage with Qt " QT_VERSION_STR ": check whether this Qt still misreads "
                 "where a framed window stands, then widen its range or remove it");
        QSignalSpy corrected(sync, &WindowPositionSync::corrected);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        int sheetsCorrected = 0;
        int alertsCorrected = 0;
        // Ends once both a sheet and an alert have been corrected, or after sheetsToShow rounds.
        for (int shown = 0; shown < sheetsToShow && (sheetsCorrected == 0 || alertsCorrected == 0); ++shown) {
            Sheet sheet(&main);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            QTRY_VERIFY(desktopx11::viewable(sheet.windowHandle()));
            // Corrected or not, Qt's position must equal the server's once the sheet is viewable.
            QCOMPARE(sheet.windowHandle()->position(), desktopx11::standing(sheet.windowHandle()));
            // An alert over the sheet, opened from a widget inside it.
            Sheet alert(sheet.body());
            alert.show();
            QVERIFY(QTest::qWaitForWindowExposed(&alert));
            QTRY_VERIFY(desktopx11::viewable(alert.windowHandle()));
            QCOMPARE(alert.windowHandle()->position(), desktopx11::standing(alert.windowHandle()));

            // Each emission carries the corrected window first; counting against this round's
            // handles before clear keeps earlier rounds' windows out.
            for (const QList<QVariant> &correction : std::as_const(corrected)) {
                const auto *window = correction.at(0).value<QWindow *>();
                sheetsCorrected += window == sheet.windowHandle();
                alertsCorrected += window == alert.windowHandle();
            }
            corrected.clear();
        }
        QVERIFY2(sheetsCorrected > 0 && alertsCorrected > 0,
                 "Qt never misread where a sheet or an alert over it stands: with this Qt the workaround may no "
                 "longer be needed");
    }

    void leavesWindowsToQtWhenRunningAnotherQt()
    {
        KESTRION_REQUIRE_WINDOW_MANAGER();
        QWidget main;
        main.resize(600, 480);
        main.move(120, 90);
        // Given another version, the sync stays off, so Qt's misread should show.
        auto *sync = new WindowPositionSync(&main, QVersionNumber(6, 5, 0));
        QVERIFY(!sync->isEngaged());
        QSignalSpy corrected(sync, &WindowPositionSync::corrected);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));

        // Qt's own reading stands, a misread one too.
        bool misread = false;
        for (int shown = 0; shown < sheetsToShow && !misread; ++shown) {
            Sheet sheet(&main);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowExposed(&sheet));
            QTRY_VERIFY(desktopx11::viewable(sheet.windowHandle()));
            // One mismatch is enough, and ends the loop.
            misread = sheet.windowHandle()->position() != desktopx11::standing(sheet.windowHandle());
        }
        QVERIFY2(misread, "Qt never misread where a sheet stands: with this Qt the workaround may no longer be needed");
        QCOMPARE(corrected.size(), 0);
    }

    void leavesWindowsToQtOffX11()
    {
        if (x11Connection())
            QSKIP("the X11 run has cases of its own");
        QWidget main;
        main.setGeometry(120, 90, 600, 480);
        auto *sync = new WindowPositionSync(&main);
        QVERIFY(!sync->isEngaged());
        QSignalSpy corrected(sync, &WindowPositionSync::corrected);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        Sheet sheet(&main);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sheet));
        // Off X11 only the sheet's own centring acts: half of 240 by 140 back from the main
        // window's centre.
        QCOMPARE(sheet.geometry(), QRect(main.geometry().center() - QPoint(120, 70), QSize(240, 140)));
        QCOMPARE(corrected.size(), 0);
    }
};

QTEST_MAIN(WindowPositionSyncTest)
#include "tst_WindowPositionSync.moc"
