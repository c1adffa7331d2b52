#pragma once

#include <QColor>
#include <QWidget>

/// A system material as a background layer. There is no compositor to blur what lies behind
/// the window, so each material is the opaque colour it shows over an average desktop, in the
/// light or the dark appearance; tints are laid on top by the views that use it.
class VisualEffectMaterial final : public QWidget
{
    Q_OBJECT

public:
    enum class Material {
        /// Behind the main window's content.
        underWindowBackground,
        /// The dark heads-up material of the sidebar, dark in both appearances.
        hudWindow,
        /// Sheets and popovers.
        popover,
        /// Small floating cards (tooltips).
        regular,
    };

    explicit VisualEffectMaterial(Material material, QWidget *parent = nullptr);

    Material material() const { return m_material; }
    void setMaterial(Material material);

    static QColor color(Material material, bool dark);
    static void paint(QPainter &painter, const QRectF &rect, Material material, bool dark);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Material m_material;
};
