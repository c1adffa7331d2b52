#pragma once

#include <QWidget>

class QGridLayout;
class KestrionLabel;

/// A grouped form: titled rows on one rounded panel, a hairline between rows, the title on the
/// left and the control or value on the right.
class GroupedFormBox final : public QWidget
{
    Q_OBJECT

public:
    explicit GroupedFormBox(QWidget *parent = nullptr);

    /// Appends a row and gives its title label, whose text the caller may change later.
    KestrionLabel *addRow(const QString &title, QWidget *field);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QGridLayout *m_layout;
    QList<KestrionLabel *> m_titles;
};
