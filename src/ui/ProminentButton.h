#pragma once

#include <QPushButton>

/// The accent-filled push button of a view's main action ("保存", "打开系统设置"): white text on
/// the accent colour, darker while pressed, faded while disabled.
class ProminentButton final : public QPushButton
{
    Q_OBJECT

public:
    explicit ProminentButton(const QString &text, QWidget *parent = nullptr);

    /// A symbol in front of the title, in the title's colour ("plus" for "添加股票").
    void setSymbol(const QString &symbolName);
    /// Space between the edges and the content (14 unless set).
    void setHorizontalPadding(int padding);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int symbolSide() const;

    QString m_symbolName;
    int m_padding = 14;
};
