#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

/// A rounded square with a symbol in its middle: the icon tiles of the sidebar rows and the
/// section headers (filled with the standard gradient of a colour, white symbol) and the logo
/// tiles (white, coloured symbol).
class KestrionIconTile final : public QWidget
{
    Q_OBJECT

public:
    using ColorForAppearance = std::function<QColor(bool dark)>;

    struct Style
    {
        int side = 32;
        qreal cornerRadius = 8;
        /// The fill; a gradient of it unless `flatFill`.
        ColorForAppearance fill;
        bool flatFill = false;
        QString symbol;
        /// The symbol's box, in pixels.
        int symbolSize = 16;
        ColorForAppearance symbolColor = [](bool) { return QColor(Qt::white); };
    };

    explicit KestrionIconTile(Style style, QWidget *parent = nullptr);

    const Style &style() const { return m_style; }
    QSize sizeHint() const override { return {m_style.side, m_style.side}; }

    /// Paints a tile of this style into `rect` (also for views that draw tiles themselves).
    static void paint(QPainter &painter, const QRectF &rect, const Style &style, bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Style m_style;
};
