#pragma once

#include "PaletteScheme.h"

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <optional>

/// The application's appearance; its raw text is stored and shown in the picker.
enum class AppearanceMode { system, light, dark };

namespace appearancemode {
/// "跟随系统", "浅色", "深色".
QString rawValue(AppearanceMode mode);
/// Exact match of a raw text.
std::optional<AppearanceMode> fromRawValue(const QString &text);
QList<AppearanceMode> allCases();
/// None for system (the desktop's appearance applies), else light or dark.
std::optional<PaletteScheme> colorScheme(AppearanceMode mode);
} // namespace appearancemode

inline size_t qHash(AppearanceMode mode, size_t seed = 0)
{
    return qHash(appearancemode::rawValue(mode), seed);
}
