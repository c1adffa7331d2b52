/*
 * Maps an appearance mode to the palette scheme it forces, or none for system.
 */
#include "AppearanceMode.h"

std::optional<PaletteScheme> appearancemode::colorScheme(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return std::nullopt;
    case AppearanceMode::light: return PaletteScheme::light;
    case AppearanceMode::dark: return PaletteScheme::dark;
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}
