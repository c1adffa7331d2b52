#pragma once

#include "ui/Theme.h"

#include <QWidget>

#include <functional>

class KestrionLabel;

/// The heading of a pane section: a 32-pixel icon tile in the standard gradient of a colour,
/// white symbol, and the title at 22 pixels, semibold.
class KestrionSectionHeader final : public QWidget
{
    Q_OBJECT

public:
    using ColorForAppearance = std::function<QColor(bool dark)>;

    KestrionSectionHeader(const QString &icon, Theme::SystemColor color, const QString &title,
                          QWidget *parent = nullptr);
    KestrionSectionHeader(const QString &icon, ColorForAppearance color, const QString &title,
                          QWidget *parent = nullptr);

    QString title() const;

private:
    KestrionLabel *m_title;
};
