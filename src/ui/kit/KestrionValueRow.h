#pragma once

#include <QWidget>

class KestrionLabel;

/// A settings row with a title and a value in the secondary colour at its right end.
class KestrionValueRow final : public QWidget
{
    Q_OBJECT

public:
    KestrionValueRow(const QString &title, const QString &value, QWidget *parent = nullptr);

    QString value() const;
    void setValue(const QString &value);

private:
    KestrionLabel *m_value;
};
