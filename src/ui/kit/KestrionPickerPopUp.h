#pragma once

#include <QComboBox>
#include <QWheelEvent>

/// The pop-up of a KestrionPickerRow. A wheel turned over it scrolls the pane; it must not
/// change a setting in passing.
class KestrionPickerPopUp final : public QComboBox
{
    Q_OBJECT

public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent *event) override { event->ignore(); }
};
