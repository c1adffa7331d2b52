#pragma once

#include <QObject>

#include <functional>

class QWidget;

/// Whether the pointer rests on a widget, for its hover look. The pointer's enter and leave
/// set it; hiding, disabling or deactivating the widget's window clears it, so no hover look
/// survives the pointer going away unseen. A disabled widget is never hovered.
///
/// The widget holds the tracker as a member: it watches the widget's own events and reports
/// each change once, to the callback or, without one, as a repaint of the widget.
class HoverTracker final : public QObject
{
    Q_OBJECT

public:
    /// What ended or began the hover.
    enum class Cause {
        /// The pointer entered or left.
        pointer,
        /// The widget was hidden or disabled, its window deactivated, or clear() was called.
        lost,
    };
    using Callback = std::function<void(bool hovered, Cause cause)>;

    explicit HoverTracker(QWidget *widget, Callback onChange = {});

    bool isHovered() const { return m_hovered; }
    /// Ends the hover, as when the widget is hidden.
    void clear() { set(false, Cause::lost); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void set(bool hovered, Cause cause);

    QWidget *m_widget;
    Callback m_onChange;
    bool m_hovered = false;
};
