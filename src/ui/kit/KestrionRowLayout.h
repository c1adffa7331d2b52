#pragma once

#include <QString>

class KestrionLabel;
class QWidget;

/// The shape all settings rows share: a title (14 pixels, medium) with an optional subtitle
/// below it (caption, secondary, wrapping), then a flexible space, then the row's control;
/// 20 in from both sides of the card, at least `minimumHeight` tall, content centred.
namespace kestrionrow {

/// Toggle rows and rows with a subtitle.
constexpr int tallHeight = 62;
/// Picker and value rows.
constexpr int shortHeight = 54;
constexpr int sideInset = 20;

struct Labels
{
    KestrionLabel *title = nullptr;
    /// None without a subtitle.
    KestrionLabel *subtitle = nullptr;
};

/// Lays `row` out; `control` may be null (a row of text only).
Labels build(QWidget *row, const QString &title, const QString &subtitle, QWidget *control, int minimumHeight);

} // namespace kestrionrow
