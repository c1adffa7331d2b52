// What a soft shadow costs where it is painted on every frame: a glass card of the main window
// (its shadow alone, and the card's whole repaint with its shadow, fill and rows, as a refresh
// repaints it) and the floating copy of a dragged row (one pointer move: placed and repainted),
// each at device pixel ratios 1 and 2, after a first paint that fills any cache; and that first
// paint of a card's shadow, which makes its pictures.
// `bench_shadows -callgrind` gives instruction counts, steadier than times on a busy machine.
#include "stocklist/ReorderFloatingCopy.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionToggleRow.h"
#include "ui/kit/KestrionValueRow.h"
#include "ui/kit/SoftShadow.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

QImage canvas(QSize size, qreal ratio)
{
    QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(236, 238, 242));
    return image;
}

void addRatios()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1x") << 1.0;
    QTest::newRow("2x") << 2.0;
}

} // namespace

class ShadowBench final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cardShadow_data() { addRatios(); }
    void cardShadow()
    {
        QFETCH(qreal, ratio);
        const QRectF card(42, 70, 680, 300);
        QImage image = canvas(QSize(764, 420), ratio);
        QPainter painter(&image);
        KestrionGlassCard::paintShadow(painter, card);
        QBENCHMARK
        {
            KestrionGlassCard::paintShadow(painter, card);
        }
    }

    void cardShadowFirstPaint_data() { addRatios(); }
    void cardShadowFirstPaint()
    {
        QFETCH(qreal, ratio);
        QImage image = canvas(QSize(764, 420), ratio);
        QPainter painter(&image);
        int paints = 0;
        QBENCHMARK
        {
            // A colour never painted before: nothing kept to reuse.
            ++paints;
            const SoftShadow shadow{QColor::fromRgb(paints / 250 % 256, 0, 0, 1 + paints % 250), 14, QPointF(0, 6)};
            shadow.paint(painter, QRectF(42, 70, 680, 300), 24);
        }
    }

    void cardRepaint_data() { addRatios(); }
    void cardRepaint()
    {
        QFETCH(qreal, ratio);
        KestrionPaneScrollView pane;
        auto *card = new KestrionGlassCard;
        card->addRow(new KestrionToggleRow(QStringLiteral("开机自动启动"), QStringLiteral("登录 Linux 后自动运行")));
        card->addDivider();
        card->addRow(new KestrionValueRow(QStringLiteral("主要数据源"), QStringLiteral("腾讯财经")));
        card->addDivider();
        card->addRow(new KestrionValueRow(QStringLiteral("备用数据源"), QStringLiteral("东方财富")));
        pane.addBlock(card);
        pane.resize(764, 600);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        QWidget *column = pane.column();
        const QRect area = KestrionGlassCard::shadowBounds(card->geometry());
        QImage image = canvas(area.size(), ratio);
        column->render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
        QBENCHMARK
        {
            column->render(&image, QPoint(), QRegion(area), QWidget::DrawChildren);
        }
    }

    void draggedCopyMove_data() { addRatios(); }
    void draggedCopyMove()
    {
        QFETCH(qreal, ratio);
        QWidget layer;
        layer.resize(480, 400);
        auto *copy = new ReorderFloatingCopy(&layer);
        const QSizeF row(456, 54);
        const QRectF list(0, 40, 480, 320);
        copy->showAt(QPointF(240, 100), row, list);
        QImage image = canvas(QSize(520, 120), ratio);
        copy->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        int step = 0;
        QBENCHMARK
        {
            copy->showAt(QPointF(240, 100 + (++step % 40)), row, list);
            copy->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        }
    }
};

QTEST_MAIN(ShadowBench)
#include "bench_shadows.moc"
