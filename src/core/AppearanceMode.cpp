#include "AppearanceMode.h"

#include "marketdata/records/EnumCases.h"

namespace {

constexpr auto cases = enumCases<AppearanceMode>({
    {AppearanceMode::system, u"跟随系统"},
    {AppearanceMode::light, u"浅色"},
    {AppearanceMode::dark, u"深色"},
});

} // namespace

namespace appearancemode {

QString rawValue(AppearanceMode mode)
{
    return cases.rawValue(mode).toString();
}

std::optional<AppearanceMode> fromRawValue(const QString &text)
{
    return cases.fromRawValue(text);
}

QList<AppearanceMode> allCases()
{
    return cases.allCases();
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
