#pragma once

#include <QWidget>

class KestrionLabel;

/// A row of the stock information card: the title in the secondary colour on the left, the
/// value on the right (wrapping onto more lines when it must), at least 46 pixels high.
class StockInfoRow final : public QWidget
{
    Q_OBJECT

public:
    explicit StockInfoRow(const QString &title, QWidget *parent = nullptr);

    QString title() const;
    QString value() const;
    void setValue(const QString &value);

private:
    KestrionLabel *m_title;
    KestrionLabel *m_value;
};
