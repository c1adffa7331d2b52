#pragma once

#include "core/PaletteScheme.h"

#include <QObject>
#include <QPointer>

#include <optional>

class SystemColorScheme;

/// Paints the whole program in one scheme: the Fusion style with our own palette. The scheme is
/// the one chosen, or, with no choice (follow the system), the desktop's current preference,
/// followed as it changes.
class AppAppearance final : public QObject
{
    Q_OBJECT

public:
    /// `system` is not owned; without it "follow the system" means light.
    explicit AppAppearance(SystemColorScheme *system, QObject *parent = nullptr);

    /// Light, dark, or none to follow the desktop.
    void setPreferredScheme(std::optional<PaletteScheme> scheme);
    std::optional<PaletteScheme> preferredScheme() const { return m_preferred; }

    /// The scheme the program is painted in now.
    PaletteScheme effectiveScheme() const;

    /// The desktop's own preference (light when unknown).
    PaletteScheme systemScheme() const;

Q_SIGNALS:
    /// Fires after the palette of a new scheme has been applied.
    void effectiveSchemeChanged(PaletteScheme scheme);

private:
    void apply(bool force);

    QPointer<SystemColorScheme> m_system;
    std::optional<PaletteScheme> m_preferred;
    std::optional<PaletteScheme> m_applied;
};
