#include "StockName.h"

#include "TextCharacters.h"

namespace stockname {

QString limited(const QString &name)
{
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
