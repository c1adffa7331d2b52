#pragma once

class KestrionLabel;

/// Presents a KestrionLabel as a QLabel is presented: static text named by its text, with a
/// text interface for readers that read character by character.
namespace kestrionlabelaccessible {

/// Installs the interface factory once; called by every label.
void install();

} // namespace kestrionlabelaccessible
