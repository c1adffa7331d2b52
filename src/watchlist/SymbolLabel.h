#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

/// A symbol drawn at a fixed size in a colour that follows the appearance.
class SymbolLabel final : public QWidget
{
    Q_OBJECT

public:
    using ColorForAppearance = std::function<QColor(bool dark)>;

    SymbolLabel(QString symbolName, int side, ColorForAppearance color, QWidget *parent = nullptr);

    void setSymbol(const QString &symbolName);
    void setColor(ColorForAppearance color);
    const QString &symbol() const { return m_symbolName; }

    QSize sizeHint() const override { return {m_side, m_side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
    int m_side;
    ColorForAppearance m_color;
};
