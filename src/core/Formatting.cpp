#include "Formatting.h"

#include <QStringView>
#include <QTextBoundaryFinder>

#include <cmath>

QString formatTwoDecimals(double value)
{
    return QLocale().toString(value, 'f', 2);
}

std::optional<double> parseDecimal(const QString &text, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // QLocale also reads scientific notation, which is no plain decimal number as typed.
    if (trimmed.contains(locale.exponential(), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const double value = locale.toDouble(trimmed, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {
QString firstGrapheme(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    return text.left(end > 0 ? end : 1);
}
} // namespace

QString monogramCharacter(const QString &symbol, const QString &name)
{
    const QString trimmedName = name.trimmed();
    if (!trimmedName.isEmpty())
        return firstGrapheme(trimmedName);
    if (!symbol.isEmpty())
        return firstGrapheme(symbol);
    return QStringLiteral("?");
}

QString digitsOnly(const QString &text)
{
    QString digits;
    for (char32_t codePoint : text.toUcs4()) {
        if (QChar::isNumber(codePoint))
            digits.append(QStringView(QChar::fromUcs4(codePoint)));
    }
    return digits;
}
