#pragma once

/// Presents the pop-up of a KestrionPickerRow and a KestrionPullDownButton as what they choose:
/// named by the row's title, with the current choice as their value. Qt's own combo box on Linux
/// is named by its current text and waits for a buddy QLabel that the row's title is not.
namespace kestrionpickeraccessible {

/// Installs the interface factory once; called by every picker and pull-down button.
void install();

} // namespace kestrionpickeraccessible
