/*
 * Sets the Fusion style once and the application palette for the effective scheme, which is the
 * chosen one or else the desktop's. A choice made through setPreferredScheme() and a desktop
 * change both lead to apply(). apply() sets the palette and emits effectiveSchemeChanged only when
 * the scheme differs from the one last applied. The constructor forces the first application.
 */
#include "AppAppearance.h"

#include "SystemColorScheme.h"
#include "ui/AppPalettes.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

AppAppearance::AppAppearance(SystemColorScheme *system, QObject *parent)
    : QObject(parent)
    , m_system(system)
{
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(fusion);
    if (m_system)
        connect(m_system, &SystemColorScheme::schemeChanged, this, [this] { apply(false); });
    apply(true);
}

void AppAppearance::setPreferredScheme(std::optional<PaletteScheme> scheme)
{
    m_preferred = scheme;
    apply(false);
}

PaletteScheme AppAppearance::systemScheme() const
{
    return m_system ? m_system->scheme() : PaletteScheme::light;
}

PaletteScheme AppAppearance::effectiveScheme() const
{
    return m_preferred.value_or(systemScheme());
}

void AppAppearance::apply(bool force)
{
    const PaletteScheme scheme = effectiveScheme();
    // For example, with light chosen, a desktop switch to dark leaves the effective scheme light,
    // so nothing is set and nothing is emitted.
    if (!force && m_applied == scheme)
        return;
    m_applied = scheme;
    QApplication::setPalette(AppPalettes::forScheme(scheme));
    Q_EMIT effectiveSchemeChanged(scheme);
}
