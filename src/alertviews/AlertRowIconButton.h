#pragma once

#include "ui/Theme.h"

#include <QAbstractButton>

#include <functional>

/// A plain symbol button of the rule rows (edit, delete): no bezel, dimmed while pressed or
/// disabled.
class AlertRowIconButton final : public QAbstractButton
{
    Q_OBJECT

public:
    using ColorForAppearance = std::function<QColor(bool dark)>;

    AlertRowIconButton(const QString &symbol, int symbolSize, int side, ColorForAppearance color,
                       const QString &toolTip, QWidget *parent = nullptr);

    QString symbol() const { return m_symbol; }
    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    int m_symbolSize;
    int m_side;
    ColorForAppearance m_color;
};
