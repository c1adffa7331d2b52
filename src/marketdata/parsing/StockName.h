#pragma once

#include <QString>

// The one bound on a security's name, applied wherever a name enters the program (quote and
// search replies, an added stock, the watchlist file), so that what is shown and saved is
// always read back. Real names take a few characters; a longer one is a garbled or hostile reply.
namespace stockname {

/// The most UTF-16 units a name keeps.
inline constexpr qsizetype maximumLength = 100;

/// The name without any byte-order mark (U+FEFF), as given otherwise when it is within
/// maximumLength; otherwise its longest run of whole characters from the start that fits,
/// without white space at its ends (empty when even its first character does not fit).
QString limited(const QString &name);

/// The name a watched stock keeps: `name` limited, or the stock's code when that leaves nothing,
/// as a stock added without a name carries its code until a quote names it.
QString watchedName(const QString &name, const QString &code);

} // namespace stockname
