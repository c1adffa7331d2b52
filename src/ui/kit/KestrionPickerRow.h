#pragma once

#include <QVariant>
#include <QWidget>

class QComboBox;

/// A settings row with a title and a pop-up menu of choices (at most 220 wide), each tagged
/// with a value. A value that no item carries shows no choice. The row reports only what the
/// user picks (userSelected); setSelection() shows a value without reporting it.
class KestrionPickerRow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int maximumPickerWidth = 220;

    explicit KestrionPickerRow(const QString &title, QWidget *parent = nullptr);

    void addItem(const QString &text, const QVariant &tag);
    /// Marks the item tagged `tag`, or none when no item is; emits nothing.
    void setSelection(const QVariant &tag);
    /// The tag of the marked item; invalid while none is marked.
    QVariant selection() const;

Q_SIGNALS:
    /// The user chose the item tagged `tag` (also when it was marked already).
    void userSelected(const QVariant &tag);

private:
    QComboBox *m_picker;
};
