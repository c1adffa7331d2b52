#pragma once

#include "ui/HoverTracker.h"
#include "ui/Theme.h"

#include <QAbstractButton>

/// A bezel-less button that is only a symbol, in the secondary label colour (the primary one
/// under the pointer): the sheet's close and clear buttons.
class PlainSymbolButton final : public QAbstractButton
{
    Q_OBJECT

public:
    /// `symbolSize` is the symbol's side in pixels; the button is that square.
    PlainSymbolButton(QString symbolName, int symbolSize, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbolName;
    int m_symbolSize;
    HoverTracker m_hover{this};
};
