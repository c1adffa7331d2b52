/*
 * Reads number fields with strtod_l under a C locale that is made once, so "." is the decimal
 * point whatever the user's locale. A text gives a number only when the call uses it whole and the
 * result is finite.
 */
#include "ServiceNumber.h"

#include <QByteArray>

#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isLeadingSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

} // namespace

std::optional<double> parseServiceNumber(QStringView text)
{
    // strtod would skip leading white space itself, so it is rejected here; trailing white space
    // is left over and fails the end check.
    if (text.isEmpty() || isLeadingSpace(text.front().unicode()))
        return std::nullopt;
    // Only ASCII can belong to a number; anything else would be left over anyway.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() == 0 || c.unicode() > 0x7f)
            return std::nullopt;
        bytes.append(char(c.unicode()));
    }
    const char *begin = bytes.constData();
    char *end = nullptr;
    const double value = strtod_l(begin, &end, cLocale());
    if (end != begin + bytes.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
