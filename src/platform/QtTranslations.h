#pragma once

#include <QLocale>
#include <QString>

class QTranslator;

/// Qt's own texts (a text field's Undo/Copy/Paste menu, standard buttons) in the user's language.
namespace QtTranslations {

/// Loads Qt's translation of its base texts for `locale` from `folder` (by default where Qt's
/// translations are installed) and installs it in the application, which owns it. Only the one
/// file that fits is read: the locale's own, else that of its language in the same script (Hong
/// Kong's Chinese reads Taiwan's). Null when Qt has none for the locale.
QTranslator *install(const QLocale &locale = QLocale::system(), const QString &folder = QString());

} // namespace QtTranslations
