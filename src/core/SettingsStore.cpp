/*
 * Keeps a copy of each preference, read once from QSettings in the constructor through read() and
 * fromVariant(), which fall back to the setting's default when a key is absent or does not
 * convert. Every setter goes through write(), which updates the copy and QSettings together before
 * the signals fire. The row fields are migrated from the legacy display key while their stored
 * value still equals its not-chosen default, and the getters and setField keep name or symbol
 * among the shown fields. Start at login and the desktop's dark appearance are answered by an
 * optional helper and an optional provider.
 */
#include "SettingsStore.h"

#include "core/LaunchAtLoginError.h"
#include "core/UserDefaults.h"

#include <QHash>
#include <QSettings>

#include <utility>

namespace {

using userdefaults::Setting;

bool fromVariant(const QVariant &value, bool fallback)
{
    // A stored bool is taken as is; anything else is read as text with case and surrounding space
    // ignored, so " TRUE" and "1" give true and any other text gives the default.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    if (text == u"true" || text == u"1")
        return true;
    if (text == u"false" || text == u"0")
        return false;
    return fallback;
}

double fromVariant(const QVariant &value, double fallback)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : fallback;
}

qint64 fromVariant(const QVariant &value, qint64 fallback)
{
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? number : fallback;
}

QString fromVariant(const QVariant &value, const QString &fallback)
{
    return value.canConvert<QString>() ? value.toString() : fallback;
}

template<typename T>
T read(const QSettings &settings, const Setting<T> &setting)
{
    const QVariant value = settings.value(QLatin1String(setting.key));
    // An absent key gives an invalid QVariant, answered with the default without any conversion.
    if (!value.isValid())
        return setting.defaultValue;
    return fromVariant(value, setting.defaultValue);
}

/// Stores the value under the setting's key and keeps it in `kept`.
template<typename T>
void write(QSettings &settings, const Setting<T> &setting, T &kept, const T &value)
{
    // The kept copy is what the getters answer, so it changes together with the stored value.
    kept = value;
    settings.setValue(QLatin1String(setting.key), QVariant::fromValue(value));
}

qint64 legacyPresetValue(const QVariant &legacy)
{
    using F = MenuRowField;
    static const QHash<QString, QList<MenuRowField>> presets{
        {QStringLiteral("图标 + 名称 + 涨跌幅"), {F::icon, F::name, F::percent}},
        {QStringLiteral("图标 + 代码 + 涨跌幅"), {F::icon, F::symbol, F::percent}},
        {QStringLiteral("图标 + 名称 + 代码 + 涨跌幅"), {F::icon, F::name, F::symbol, F::percent}},
        {QStringLiteral("图标 + 名称 + 代码 + 最新价 + 涨跌幅"), {F::icon, F::name, F::symbol, F::price, F::percent}},
        {QStringLiteral("名称 + 涨跌幅"), {F::name, F::percent}},
        {QStringLiteral("代码 + 涨跌幅"), {F::symbol, F::percent}},
        {QStringLiteral("名称 + 代码 + 涨跌幅"), {F::name, F::symbol, F::percent}},
        {QStringLiteral("名称 + 代码 + 最新价 + 涨跌幅"), {F::name, F::symbol, F::price, F::percent}},
        {QStringLiteral("名称 + 最新价 + 涨跌幅"), {F::name, F::price, F::percent}},
        {QStringLiteral("代码 + 最新价 + 涨跌幅"), {F::symbol, F::price, F::percent}},
    };
    // A missing legacy key, a value that is not text, and an unknown text all migrate to the
    // defaults.
    if (legacy.typeId() != QMetaType::QString)
        return MenuRowFields::defaultRawValue;
    const auto preset = presets.constFind(legacy.toString());
    if (preset == presets.constEnd())
        return MenuRowFields::defaultRawValue;
    MenuRowFields fields;
    for (MenuRowField field : *preset)
        fields.insert(field);
    return fields.rawValue;
}

// Not constexpr: GCC's sanitizer build cannot evaluate the case-table lookup at compile time.
const qint64 nameOrSymbolBits =
    menurowfield::rawValue(MenuRowField::name) | menurowfield::rawValue(MenuRowField::symbol);

bool isNameOrSymbol(MenuRowField field)
{
    return field == MenuRowField::name || field == MenuRowField::symbol;
}

} // namespace

// No helper: isLaunchAtLoginEnabled() answers false and setLaunchAtLogin() throws.
SettingsStore::SettingsStore(QSettings *settings, QObject *parent)
    : SettingsStore(settings, nullptr, parent)
{
}

SettingsStore::SettingsStore(QSettings *settings, std::unique_ptr<LaunchAtLogin> launchAtLogin, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_compactMode(read(*settings, userdefaults::compactMode))
    , m_autoRefresh(read(*settings, userdefaults::autoRefresh))
    , m_refreshInterval(read(*settings, userdefaults::refreshInterval))
    , m_appearanceRaw(read(*settings, userdefaults::appearance))
    , m_colorStyleRaw(read(*settings, userdefaults::colorStyle))
    , m_menuRowFieldsRaw(read(*settings, userdefaults::menuRowFields))
    , m_launchAtLogin(std::move(launchAtLogin))
{
    // Runs after every field is read, because it compares the read row-field value with its
    // default; its signals go out before any slot can be connected.
    migrateMenuRowFields();
}

SettingsStore::~SettingsStore() = default;

void SettingsStore::setCompactMode(bool compact)
{
    write(*m_settings, userdefaults::compactMode, m_compactMode, compact);
    Q_EMIT compactModeChanged(compact);
    Q_EMIT changed();
}

void SettingsStore::setAutoRefresh(bool enabled)
{
    write(*m_settings, userdefaults::autoRefresh, m_autoRefresh, enabled);
    Q_EMIT autoRefreshChanged(enabled);
    Q_EMIT changed();
}

void SettingsStore::setRefreshInterval(double seconds)
{
    write(*m_settings, userdefaults::refreshInterval, m_refreshInterval, seconds);
    Q_EMIT refreshIntervalChanged(seconds);
    Q_EMIT changed();
}

AppearanceMode SettingsStore::appearance() const
{
    return appearancemode::fromRawValue(appearanceRaw()).value_or(AppearanceMode::system);
}

void SettingsStore::setAppearance(AppearanceMode mode)
{
    write(*m_settings, userdefaults::appearance, m_appearanceRaw, appearancemode::rawValue(mode));
    Q_EMIT appearanceChanged(mode);
    Q_EMIT changed();
}

ChangeColorStyle SettingsStore::colorStyle() const
{
    return changecolorstyle::fromRawValue(colorStyleRaw()).value_or(ChangeColorStyle::chinese);
}

void SettingsStore::setColorStyle(ChangeColorStyle style)
{
    write(*m_settings, userdefaults::colorStyle, m_colorStyleRaw, changecolorstyle::rawValue(style));
    Q_EMIT colorStyleChanged(style);
    Q_EMIT changed();
}

MenuRowFields SettingsStore::menuRowFields() const
{
    const qint64 raw = menuRowFieldsRaw();
    // The stored set is used whole or replaced whole: bits holding only percent and price, say,
    // show the defaults rather than a merge.
    return (raw & nameOrSymbolBits) != 0 ? MenuRowFields{raw} : MenuRowFields::defaults();
}

bool SettingsStore::canToggleField(MenuRowField field) const
{
    if (!isNameOrSymbol(field))
        return true;
    const qint64 raw = menuRowFieldsRaw();
    // Works on the shown set: with neither bit stored, the defaults are shown, and name stands for
    // them here. Example: name on, symbol off; toggling symbol passes the next test, while
    // toggling name reaches the last test and is refused, since symbol is off.
    qint64 shown = raw & nameOrSymbolBits;
    if (shown == 0)
        shown = menurowfield::rawValue(MenuRowField::name);
    if ((shown & menurowfield::rawValue(field)) == 0)
        return true;
    return (raw & nameOrSymbolBits) == nameOrSymbolBits;
}

void SettingsStore::setField(MenuRowField field, bool enabled)
{
    // Starts from the shown set, so editing while the stored bits lack name and symbol edits the
    // defaults.
    const MenuRowFields start = menuRowFields();
    MenuRowFields result = start;
    if (enabled)
        result.insert(field);
    else
        result.remove(field);
    // Turning off the last of name and symbol stores the starting set again, and the signals still
    // fire.
    storeMenuRowFields((result.rawValue & nameOrSymbolBits) != 0 ? result.rawValue : start.rawValue);
}

void SettingsStore::migrateMenuRowFields()
{
    // Only the not-chosen default migrates; the stored value is then a real set, so later starts
    // skip this.
    if (menuRowFieldsRaw() != userdefaults::menuRowFields.defaultValue)
        return;
    storeMenuRowFields(legacyPresetValue(m_settings->value(QLatin1String(userdefaults::legacyMenuBarDisplayKey))));
}

void SettingsStore::storeMenuRowFields(qint64 rawValue)
{
    write(*m_settings, userdefaults::menuRowFields, m_menuRowFieldsRaw, rawValue);
    Q_EMIT menuRowFieldsChanged(menuRowFields());
    Q_EMIT changed();
}

bool SettingsStore::isDarkAppearance() const
{
    switch (appearance()) {
    case AppearanceMode::light: return false;
    case AppearanceMode::dark: return true;
    case AppearanceMode::system: break;
    }
    // Only the follow-system mode asks the provider.
    return m_systemIsDark && m_systemIsDark();
}

void SettingsStore::setSystemDarkAppearanceProvider(std::function<bool()> provider)
{
    m_systemIsDark = std::move(provider);
}

bool SettingsStore::isLaunchAtLoginEnabled() const
{
    return m_launchAtLogin && m_launchAtLogin->isEnabled();
}

void SettingsStore::setLaunchAtLogin(bool enabled)
{
    // No signal is emitted when there is no helper.
    if (!m_launchAtLogin)
        throw LaunchAtLoginError(QString());
    m_launchAtLogin->setEnabled(enabled);
    Q_EMIT launchAtLoginChanged(enabled);
    Q_EMIT changed();
}
