#pragma once

#include <QImage>
#include <QString>

/// The program's logo, compiled into it: it shows wherever the program runs from, also from its
/// build folder, where the icon theme does not know the program's icon name yet.
namespace AppLogo {

/// The logo's resource path.
QString resourcePath();

/// The logo drawn into a transparent square of `side` pixels; a null image when it cannot be read.
QImage image(int side);

} // namespace AppLogo
