#pragma once

#include "core/PaletteScheme.h"

#include <QPalette>

/// The program's own light and dark palettes for the Fusion style, so that both schemes look
/// the same on every desktop whatever its theme.
namespace AppPalettes {
QPalette light();
QPalette dark();
QPalette forScheme(PaletteScheme scheme);
} // namespace AppPalettes
