#include "StockName.h"

#include "TextCharacters.h"

namespace stockname {

QString limited(const QString &name)
{
    // An invisible mark that JSON readers drop at the start of a string: a name that kept one
    // would not read back from the watchlist file as it was saved.
    constexpr QChar byteOrderMark(0xFEFF);
    if (name.contains(byteOrderMark))
        return limited(QString(name).remove(byteOrderMark));
    if (name.size() <= maximumLength)
        return name;
    return textcharacters::within(name, maximumLength).trimmed().toString();
}

QString watchedName(const QString &name, const QString &code)
{
    QString kept = limited(name);
    return kept.isEmpty() ? code : kept;
}

} // namespace stockname
