#pragma once

#include <QPushButton>

/// The accent-filled push button of a view's main action ("保存", "打开系统设置"): white text on
/// the accent colour, darker while pressed, faded while disabled.
class ProminentButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit ProminentButton(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
};
