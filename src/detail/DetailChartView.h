#pragma once

#include "ChartColors.h"
#include "ChartInteraction.h"

#include "core/ChartViewport.h"

#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <optional>

class ChartEventView;

/// What the intraday and the K-line chart share as widgets: the event surface laid over the
/// whole chart, the pointer rules of ChartInteraction, the viewport binding and the painting.
///
/// The viewport is the stored window, given by the owner and written back through
/// viewportEdited() only when the user drags, zooms or resets (or when it had to be fitted to a
/// changed series). The chart keeps what does not depend on the hover in a cached picture, so a
/// hover move repaints only the pixels of the old and the new crosshair and card.
class DetailChartView : public QWidget
{
    Q_OBJECT

public:
    const ChartViewport &viewport() const { return m_viewport; }
    /// The stored window changed elsewhere.
    void setViewport(const ChartViewport &viewport);
    const ChartColors &colors() const { return m_colors; }
    void setColors(const ChartColors &colors);

    const ChartInteraction &interaction() const { return m_interaction; }
    /// The window the chart shows, fitted to the series.
    ChartViewport visibleWindow() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    /// The chart moved its window; the owner stores it.
    void viewportEdited(const ChartViewport &viewport);

protected:
    DetailChartView(ChartLayout layout, qint64 minimumVisibleCount, QWidget *parent);

    virtual qint64 pointCount() const = 0;
    /// The window a double click returns to.
    virtual ChartViewport defaultViewport() const = 0;
    /// Whether there is something to hover and drag (two points or more in view).
    virtual bool isInteractive() const = 0;
    virtual void paintBase(QPainter &painter) const = 0;
    virtual void paintHover(QPainter &painter, const ChartHover &hover) const = 0;
    virtual QRegion hoverRegion(const ChartHover &hover) const = 0;
    /// What a screen reader says the chart shows now.
    virtual QString accessibilitySummary() const = 0;

    /// For subclasses after they took a new series together with its stored window: fits the
    /// window to it and forgets the hover when the subclass says so (more points, a new day).
    void seriesReplaced(const ChartViewport &viewport, bool forgetHover);
    /// For subclasses when something only the picture depends on changed.
    void invalidatePicture();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void connectSurface();
    /// Runs a change of the hover and repaints what the old and the new overlay cover.
    template<typename Change>
    void changeHover(Change change);
    void moveWindow(const std::optional<ChartViewport> &viewport);
    void normalizeViewport();
    void updateSurface();

    ChartInteraction m_interaction;
    ChartViewport m_viewport;
    ChartColors m_colors;
    ChartEventView *m_surface;
    QPixmap m_picture;
    bool m_pictureValid = false;
};
