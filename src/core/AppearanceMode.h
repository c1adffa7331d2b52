#pragma once

#include "PaletteScheme.h"

#include "marketdata/records/EnumCases.h"

#include <QHashFunctions>

#include <optional>

/// The application's appearance.
enum class AppearanceMode { system, light, dark };

/// The raw text is stored and shown in the picker.
template<>
struct EnumCaseTable<AppearanceMode>
{
    static constexpr EnumCase<AppearanceMode> cases[] = {
        {AppearanceMode::system, u"跟随系统"},
        {AppearanceMode::light, u"浅色"},
        {AppearanceMode::dark, u"深色"},
    };
};

struct appearancemode final : RawValueEnum<AppearanceMode>
{
    /// None for system (the desktop's appearance applies), else light or dark.
    static std::optional<PaletteScheme> colorScheme(AppearanceMode mode);
};

inline size_t qHash(AppearanceMode mode, size_t seed = 0)
{
    return qHash(appearancemode::rawValue(mode), seed);
}
