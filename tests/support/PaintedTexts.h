#pragma once

// Every text a widget paints and where, as a person reads it off the screen: the widget and its
// children are rendered onto a device that keeps each drawn text with its box (its advance,
// from the font's ascent to its descent), in the widget's coordinates. What the widget and its
// style really draw is measured (an elided text reads as painted, a clip cuts nothing), not
// what its layout meant. Header-only.

#include <QGuiApplication>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPointer>
#include <QRectF>
#include <QScreen>
#include <QTextItem>
#include <QTransform>
#include <QWidget>

#include <climits>
#include <cmath>

namespace paintedtexts {

/// One text as painted: what one drawText gave, its pieces (scripts, fonts) joined again.
struct Run
{
    QString text;
    QRectF rect;
    /// The widget that painted it.
    QPointer<QWidget> painter;
    /// Where its pieces stand, to join them.
    qreal baseline = 0;
};

namespace detail {

class RecordingEngine final : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override
    {
        m_transform = QTransform();
        return true;
    }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & QPaintEngine::DirtyTransform)
            m_transform = state.transform();
    }
    // Only the texts count; every other drawing is dropped.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawRects(const QRect *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawLines(const QLine *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawEllipse(const QRect &) override {}
    void drawPoints(const QPointF *, int) override {}
    void drawPoints(const QPoint *, int) override {}
    void drawTextItem(const QPointF &origin, const QTextItem &item) override
    {
        const QRectF box(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QRectF rect = m_transform.mapRect(box);
        const qreal baseline = m_transform.map(origin).y();
        // Painting on a widget's behalf, the painter names the widget as its device.
        QWidget *widget = painter() ? dynamic_cast<QWidget *>(painter()->device()) : nullptr;
        // A text drawn in pieces (a script or a font each) goes on along the same baseline.
        if (!runs.isEmpty()) {
            Run &last = runs.last();
            if (last.painter == widget && std::abs(last.baseline - baseline) < 0.5
                && std::abs(last.rect.right() - rect.left()) < 0.5) {
                last.text += item.text();
                last.rect = last.rect.united(rect);
                return;
            }
        }
        runs.append({item.text(), rect, widget, baseline});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<Run> runs;

private:
    QTransform m_transform;
};

class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size)
        : m_size(size)
    {
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }
    QList<Run> runs() const { return m_engine.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // The screen's resolution, so that fonts come out as the widget lays them out.
        const int dpi = qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch());
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return qRound(m_size.width() * 25.4 / dpi);
        case PdmHeightMM: return qRound(m_size.height() * 25.4 / dpi);
        case PdmNumColors: return INT_MAX;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return dpi;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable RecordingEngine m_engine;
};

} // namespace detail

/// The texts `widget` and its children paint now, in the order painted, in the widget's coordinates.
inline QList<Run> of(QWidget *widget)
{
    detail::RecordingDevice device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawChildren);
    return device.runs();
}

/// The runs whose text contains `text`.
inline QList<Run> containing(const QList<Run> &runs, const QString &text)
{
    QList<Run> found;
    for (const Run &run : runs) {
        if (run.text.contains(text))
            found.append(run);
    }
    return found;
}

} // namespace paintedtexts
