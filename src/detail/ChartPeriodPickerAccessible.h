#pragma once

class ChartPeriodPicker;

/// Presents the painted period picker as a group of five buttons named by the periods' short
/// titles; the selected one is checked and selected, and pressing one selects its period.
namespace chartperiodpickeraccessible {

/// Installs the interface factory once; called by every picker.
void install();

/// Tells assistive technology that the selection moved to the segment at `index`, which has
/// the focus when the picker has it.
void selectionChanged(ChartPeriodPicker *picker, int previousIndex, int index);

} // namespace chartperiodpickeraccessible
