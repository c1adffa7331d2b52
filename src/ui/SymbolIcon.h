#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

/// The program's single-colour symbol icons, keyed by symbol name ("chart.line.uptrend.xyaxis").
/// Each symbol is one SVG under the resource folder symbols/, drawn in black; painting tints it
/// with the colour asked for, so one file serves every appearance. Adding a symbol means adding
/// its SVG to resources/symbols.
namespace SymbolIcon {

/// The resource path of a symbol's SVG (it may not exist).
QString resourcePath(const QString &name);

/// Whether the program ships this symbol.
bool exists(const QString &name);

/// The symbol drawn at the given size (device-independent pixels) in one colour; a null pixmap
/// for an unknown symbol or an empty size.
QPixmap pixmap(const QString &name, const QSize &size, const QColor &color, qreal devicePixelRatio = 1.0);

/// An icon that renders the symbol in the colour at whatever size it is asked for; disabled
/// icons are drawn at reduced opacity. A null icon for an unknown symbol.
QIcon icon(const QString &name, const QColor &color);

} // namespace SymbolIcon
