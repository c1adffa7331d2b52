// The tray icon as panels show it: on a white and a near-black panel, at 22 and 44 pixels.

#include "ScreenshotScene.h"

#include "tray/StatusItem.h"

#include <QPainter>
#include <QWidget>

namespace {

// Four icon samples in a 240 by 120 widget: the columns are the white and near-black panels, the
// rows the 22- and 44-pixel sizes.
class PanelSamples final : public QWidget
{
public:
    PanelSamples() { setFixedSize(2 * panelWidth, 2 * rowHeight); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QIcon icon = StatusItem::icon();
        const QColor panels[] = {Qt::white, QColor(0x20, 0x20, 0x20)};
        const int sizes[] = {22, 44};
        for (int column = 0; column < 2; ++column) {
            for (int row = 0; row < 2; ++row) {
                const QRect cell(column * panelWidth, row * rowHeight, panelWidth, rowHeight);
                painter.fillRect(cell, panels[column]);
                const int side = sizes[row];
                // Centres the icon in its cell: the first cell's centre is (59, 29), so a 22-pixel
                // icon lands at (48, 18).
                const QRect place(cell.center().x() - side / 2, cell.center().y() - side / 2, side, side);
                painter.drawPixmap(place, icon.pixmap(QSize(side, side)));
            }
        }
    }

private:
    // Each icon sits centred in a 120 by 60 cell, leaving space around even the 44-pixel one.
    static constexpr int panelWidth = 120;
    static constexpr int rowHeight = 60;
};

const bool registered = ScreenshotRegistry::add({
    .name = QStringLiteral("tray-icon"),
    .build = [](ScreenshotContext &) -> QWidget * { return new PanelSamples; },
});

} // namespace
