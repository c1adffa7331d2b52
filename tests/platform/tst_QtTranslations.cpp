// Qt's own texts follow the user's locale once its translation is installed at start-up.

#include "platform/QtTranslations.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

#include <memory>

class QtTranslationsTest final : public QObject
{
    Q_OBJECT

private:
    /// The first entry of a text field's own context menu ("&Undo" untranslated), without its key.
    static QString lineEditUndoText()
    {
        QLineEdit edit;
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        return menu->actions().value(0) ? menu->actions().first()->text().section(QLatin1Char('\t'), 0, 0) : QString();
    }

private Q_SLOTS:
    void textFieldMenuSpeaksTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("undo");
        const QString simplified = QStringLiteral("撤消(&U)");
        const QString traditional = QStringLiteral("復原(&U)");
        QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << simplified;
        QTest::newRow("zh_TW") << QStringLiteral("zh_TW") << traditional;
        // Qt has no file of their own: they read their script's.
        QTest::newRow("zh_HK") << QStringLiteral("zh_HK") << traditional;
        QTest::newRow("zh_MO") << QStringLiteral("zh_MO") << traditional;
        QTest::newRow("zh_SG") << QStringLiteral("zh_SG") << simplified;
        QTest::newRow("zh_Hans_HK") << QStringLiteral("zh_Hans_HK") << simplified;
        QTest::newRow("pt_PT") << QStringLiteral("pt_PT") << QStringLiteral("&Desfazer");
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("&Rückgängig");
        QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("&Undo");
        // Neither Swahili nor its script's fallback is translated: Qt's own English stays.
        QTest::newRow("sw_KE") << QStringLiteral("sw_KE") << QStringLiteral("&Undo");
    }

    void textFieldMenuSpeaksTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, undo);
        QCOMPARE(lineEditUndoText(), QStringLiteral("&Undo"));

        // English needs no translation, and may get none.
        const std::unique_ptr<QTranslator> translator(QtTranslations::install(QLocale(locale)));
        const QString seen = lineEditUndoText();
        if (translator)
            QCoreApplication::removeTranslator(translator.get());
        QCOMPARE(seen, undo);
    }

    void aLocaleWithoutTranslationKeepsQtsTexts()
    {
        QTemporaryDir empty;
        QVERIFY(empty.isValid());
        QCOMPARE(QtTranslations::install(QLocale(QStringLiteral("zh_CN")), empty.path()), nullptr);
        QCOMPARE(lineEditUndoText(), QStringLiteral("&Undo"));
    }
};

QTEST_MAIN(QtTranslationsTest)
#include "tst_QtTranslations.moc"
