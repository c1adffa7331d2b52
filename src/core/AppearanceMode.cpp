#include "AppearanceMode.h"

namespace appearancemode {

QString rawValue(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return QStringLiteral("跟随系统");
    case AppearanceMode::light: return QStringLiteral("浅色");
    case AppearanceMode::dark: return QStringLiteral("深色");
    }
    return {};
}

std::optional<AppearanceMode> fromRawValue(const QString &text)
{
    for (AppearanceMode mode : allCases()) {
        if (rawValue(mode) == text)
            return mode;
    }
    return std::nullopt;
}

QList<AppearanceMode> allCases()
{
    return {AppearanceMode::system, AppearanceMode::light, AppearanceMode::dark};
}

std::optional<PaletteScheme> colorScheme(AppearanceMode mode)
{
    switch (mode) {
    case AppearanceMode::system: return std::nullopt;
    case AppearanceMode::light: return PaletteScheme::light;
    case AppearanceMode::dark: return PaletteScheme::dark;
    }
    return std::nullopt;
}

} // namespace appearancemode
