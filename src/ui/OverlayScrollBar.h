#pragma once

#include <QWidget>

class QAbstractScrollArea;

/// The thin scroll bar painted over a scroll area's right edge. For now install() only turns
/// the area's own bars off; the painted bar replaces this.
class OverlayScrollBar final : public QWidget
{
    Q_OBJECT

public:
    /// Puts an overlay bar on the area; none yet.
    static OverlayScrollBar *install(QAbstractScrollArea *area);

private:
    explicit OverlayScrollBar(QWidget *parent = nullptr);
};
