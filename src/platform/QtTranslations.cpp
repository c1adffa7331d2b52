#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace QtTranslations {

QTranslator *install(const QLocale &locale, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString from = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    const auto load = [&](const QLocale &candidate) {
        return translator->load(candidate, QStringLiteral("qtbase"), QStringLiteral("_"), from);
    };
    // Qt ships one translation per written form of some languages, named after the territory it
    // is most used in (Traditional Chinese as zh_TW, Brazilian Portuguese as pt_BR): a territory
    // of its own (zh_HK, zh_SG) reads that of its language and script.
    if ((!load(locale) && !load(QLocale(locale.language(), locale.script(), QLocale::AnyTerritory)))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return nullptr;
    }
    return translator;
}

} // namespace QtTranslations
