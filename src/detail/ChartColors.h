#pragma once

#include "ui/Theme.h"

#include <QColor>

/// The colours a detail chart paints with, as the page hands them down.
struct ChartColors
{
    bool dark = false;
    /// Candles, dots and card values in the primary colour instead of rise and fall.
    bool monochrome = false;
    /// The intraday line and its fill.
    QColor line;
    QColor rise;
    QColor fall;

    QColor primary() const { return Theme::label(Theme::Label::primary, dark); }
    QColor secondary() const { return Theme::label(Theme::Label::secondary, dark); }
    /// The grid lines.
    QColor grid() const { return Theme::withOpacity(secondary(), 0.14); }
    /// The dashed crosshair.
    QColor crosshair() const { return Theme::withOpacity(secondary(), 0.55); }

    bool operator==(const ChartColors &) const = default;
};
