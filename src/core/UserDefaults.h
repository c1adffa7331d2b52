#pragma once

#include "AppearanceMode.h"
#include "ChangeColorStyle.h"

#include <QRect>
#include <QString>

/// Every setting the program keeps in the user defaults, once: its key and the value read while
/// the key is absent or unreadable.
namespace userdefaults {

template<typename T>
struct Setting
{
    const char *key;
    T defaultValue;
};

inline const Setting<bool> compactMode{"compactMode", false};
inline const Setting<bool> autoRefresh{"autoRefresh", true};
inline const Setting<double> refreshInterval{"refreshInterval", 60};
inline const Setting<QString> appearance{"appearance", appearancemode::rawValue(AppearanceMode::system)};
inline const Setting<QString> colorStyle{"colorStyle", changecolorstyle::rawValue(ChangeColorStyle::chinese)};
/// -1: not chosen yet; the first start replaces it through the migration.
inline const Setting<qint64> menuRowFields{"menuRowFieldsV2", -1};
/// Written by versions before the row-field switches; only ever read.
inline const char *const legacyMenuBarDisplayKey = "menuBarDisplay";
/// Where the main window stood and how large it was at its last move, resize or hiding.
inline const Setting<QRect> mainWindowGeometry{"mainWindowGeometry", QRect()};
/// The alert store's master switch; on while nothing is stored.
inline const Setting<bool> stockAlertsGloballyEnabled{"stockAlertsGloballyEnabled", true};

} // namespace userdefaults
