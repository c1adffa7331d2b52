#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractScrollArea;

/// Readies a stock list's scroll area: no background of its own, the thin overlay scroll bar,
/// and once the area is styled and on screen, one report on a later turn of the event loop.
/// The list stays invisible and ignores input until that report. Each showing reports anew
/// (hiding forgets the report), and since every showing schedules one, no report is lost; a
/// report whose area has gone or hidden again before it runs is dropped.
class StockListScrollViewAppearance final : public QObject
{
    Q_OBJECT

public:
    /// Styles `area` at once and watches it; `onConfigured` is called for every report.
    StockListScrollViewAppearance(QAbstractScrollArea *area, std::function<void()> onConfigured,
                                  QObject *parent = nullptr);

    bool hasReportedConfiguration() const { return m_hasReported; }
    bool isReportScheduled() const { return m_isReportScheduled; }

    /// Whether the area is styled as this helper leaves it.
    static bool isStyled(const QAbstractScrollArea *area);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void configure();
    void report();

    /// The scroll area while it is one: during its destruction it sends events as a plain
    /// widget, which a guarded pointer of the area's own type must not be cast to.
    QAbstractScrollArea *area() const;

    QPointer<QWidget> m_area;
    std::function<void()> m_onConfigured;
    bool m_isReportScheduled = false;
    bool m_hasReported = false;
};
