/*
 * Tests how Theme colours a price change. changeColor depends on the colour style, the sign of the
 * change and whether SettingsStore reports a dark appearance, while changeTint depends on style
 * and sign alone. Each changeColor row installs an application palette, stores the style and
 * appearance in an INI file in a temporary directory, and chooses how the system's dark setting is
 * reported. This covers the path from stored setting to resolved colour.
 */
#include "core/SettingsStore.h"
#include "ui/Theme.h"

#include <QGuiApplication>
#include <QPalette>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// Rows expect exactly these values for flat changes and for dark monochrome text.
const QColor lightPrimary(0x1d, 0x1d, 0x1f);
const QColor lightSecondary(0x86, 0x86, 0x8b);
const QColor darkPrimary(0xf5, 0xf5, 0xf7);
const QColor darkSecondary(0x98, 0x98, 0x9d);

// Sets the window, text and placeholder colours for either appearance.
QPalette textPalette(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x1e, 0x1e, 0x1e) : QColor(Qt::white));
    palette.setColor(QPalette::WindowText, dark ? darkPrimary : lightPrimary);
    palette.setColor(QPalette::PlaceholderText, dark ? darkSecondary : lightSecondary);
    return palette;
}

} // namespace

class ThemeTest final : public QObject
{
    Q_OBJECT

private:
    // One directory serves every row, and each row rewrites the style and appearance in the same
    // file.
    QTemporaryDir m_dir;

private Q_SLOTS:
    // Restores the light palette so a dark palette installed by a changeColor row cannot carry
    // into later runs.
    void init() { QGuiApplication::setPalette(textPalette(false)); }

    void changeColor_data()
    {
        QTest::addColumn<ChangeColorStyle>("style");
        QTest::addColumn<AppearanceMode>("appearance");
        QTest::addColumn<int>("systemDark"); // -1: the application palette decides
        QTest::addColumn<bool>("darkPalette");
        QTest::addColumn<double>("change");
        QTest::addColumn<QColor>("expected");

        using S = ChangeColorStyle;
        using A = AppearanceMode;
        const QColor red = Theme::riseTextColor(false);
        const QColor green = Theme::fallTextColor(false);
        const QColor black(Qt::black);
        // NaN is not flat: the chinese style colours it like a fall and the international style
        // like its fall colour.
        const double nan = std::nan("");
        QTest::newRow("chinese rise") << S::chinese << A::light << -1 << false << 1.2 << red;
        QTest::newRow("chinese fall") << S::chinese << A::light << -1 << false << -0.5 << green;
        QTest::newRow("chinese flat") << S::chinese << A::light << -1 << false << 0.0 << lightSecondary;
        // -0.0 compares equal to zero, so it is treated as flat.
        QTest::newRow("chinese negative zero") << S::chinese << A::light << -1 << false << -0.0 << lightSecondary;
        QTest::newRow("chinese not a number") << S::chinese << A::light << -1 << false << nan << green;
        QTest::newRow("chinese flat, dark") << S::chinese << A::dark << -1 << true << 0.0 << darkSecondary;
        QTest::newRow("chinese rise, dark") << S::chinese << A::dark << -1 << true << 1.2 << Theme::riseTextColor(true);
        QTest::newRow("international rise, dark")
            << S::international << A::dark << -1 << true << 1.2 << Theme::fallTextColor(true);
        QTest::newRow("international rise") << S::international << A::light << -1 << false << 1.2 << green;
        QTest::newRow("international fall") << S::international << A::light << -1 << false << -0.5 << red;
        QTest::newRow("international not a number") << S::international << A::light << -1 << false << nan << red;
        // Light monochrome is black for any sign, while dark monochrome uses the dark primary text
        // colour.
        QTest::newRow("mono rise, light") << S::monochrome << A::light << -1 << false << 1.2 << black;
        QTest::newRow("mono flat, light") << S::monochrome << A::light << -1 << false << 0.0 << black;
        QTest::newRow("mono fall, light") << S::monochrome << A::light << -1 << false << -0.5 << black;
        QTest::newRow("mono, dark setting") << S::monochrome << A::dark << -1 << true << -0.5 << darkPrimary;
        QTest::newRow("mono, dark setting, flat") << S::monochrome << A::dark << -1 << true << 0.0 << darkPrimary;
        // An explicit light setting wins over a system that reports dark.
        QTest::newRow("mono, light setting on a dark system")
            << S::monochrome << A::light << 1 << false << 1.0 << black;
        QTest::newRow("mono, system says dark") << S::monochrome << A::system << 1 << true << 1.0 << darkPrimary;
        // Under the system setting the provider decides, even against a dark application palette.
        QTest::newRow("mono, system says light") << S::monochrome << A::system << 0 << true << 1.0 << black;
        // With -1 the provider is applicationPaletteIsDark, which sees the palette installed for
        // the row.
        QTest::newRow("mono, dark palette decides") << S::monochrome << A::system << -1 << true << 1.0 << darkPrimary;
        QTest::newRow("mono, light palette decides") << S::monochrome << A::system << -1 << false << 1.0 << black;
    }

    void changeColor()
    {
        QFETCH(ChangeColorStyle, style);
        QFETCH(AppearanceMode, appearance);
        QFETCH(int, systemDark);
        QFETCH(bool, darkPalette);
        QFETCH(double, change);
        QFETCH(QColor, expected);
        QGuiApplication::setPalette(textPalette(darkPalette));
        QSettings settings(m_dir.filePath(QStringLiteral("Kestrion.conf")), QSettings::IniFormat);
        SettingsStore store(&settings);
        store.setColorStyle(style);
        store.setAppearance(appearance);
        if (systemDark >= 0)
            store.setSystemDarkAppearanceProvider([systemDark] { return systemDark == 1; });
        else
            store.setSystemDarkAppearanceProvider(&Theme::applicationPaletteIsDark);
        // isDarkAppearance resolves the stored appearance through whichever provider was installed
        // above.
        QCOMPARE(Theme::changeColor(store.colorStyle(), change, store.isDarkAppearance()), expected);
    }

    void changeTint_data()
    {
        QTest::addColumn<ChangeColorStyle>("style");
        QTest::addColumn<double>("change");
        QTest::addColumn<QColor>("expected");

        using S = ChangeColorStyle;
        const double nan = std::nan("");
        // Tints ignore the appearance; international swaps rise and fall, monochrome always gives
        // the flat tint, and NaN takes the fall tint in the chinese style.
        QTest::newRow("chinese rise") << S::chinese << 2.0 << Theme::riseTint();
        QTest::newRow("chinese fall") << S::chinese << -2.0 << Theme::fallTint();
        QTest::newRow("chinese flat") << S::chinese << 0.0 << Theme::flatTint();
        QTest::newRow("chinese not a number") << S::chinese << nan << Theme::fallTint();
        QTest::newRow("international rise") << S::international << 2.0 << Theme::fallTint();
        QTest::newRow("international fall") << S::international << -2.0 << Theme::riseTint();
        QTest::newRow("international flat") << S::international << 0.0 << Theme::flatTint();
        QTest::newRow("mono rise") << S::monochrome << 2.0 << Theme::flatTint();
        QTest::newRow("mono fall") << S::monochrome << -2.0 << Theme::flatTint();
    }

    void changeTint()
    {
        QFETCH(ChangeColorStyle, style);
        QFETCH(double, change);
        QFETCH(QColor, expected);
        QCOMPARE(Theme::changeTint(style, change), expected);
    }

    // Checks channel dominance rather than exact values, in both appearances.
    void changeColoursAreTheirOwnShades()
    {
        for (const bool dark : {false, true}) {
            const QColor red = Theme::riseTextColor(dark);
            QVERIFY(red.redF() > red.greenF() && red.redF() > red.blueF());
            const QColor green = Theme::fallTextColor(dark);
            QVERIFY(green.greenF() > green.redF() && green.greenF() > green.blueF());
        }
        // The flat tint must be fully opaque.
        QCOMPARE(Theme::flatTint().alphaF(), 1.0f);
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_Theme.moc"
