#pragma once

#include <QObject>

#include <functional>

class QWidget;

/// Runs a function once in the next turn of the event loop, however many times it was asked
/// for in this one: views mark themselves dirty on every store signal and update once.
class CoalescedCall final : public QObject
{
    Q_OBJECT

public:
    /// Lives as long as `owner`; a pending call dies with it.
    CoalescedCall(QObject *owner, std::function<void()> call);
    /// As above, but a call asked for while `widget` is hidden waits for the widget to show and
    /// then runs once, before the widget's first paint: a hidden view does no work and is
    /// current when it is seen again. Lives as long as `widget`.
    static CoalescedCall *whileShown(QWidget *widget, std::function<void()> call);

    void schedule();
    /// Runs the call now rather than on the next turn; one bound to a hidden widget still
    /// waits for the showing.
    void runNow();
    bool isPending() const { return m_pending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool waitsForShow() const;
    void run();

    std::function<void()> m_call;
    /// The widget whose showing a call waits for; none for a call that never waits.
    QWidget *m_widget = nullptr;
    bool m_pending = false;
    /// A turn of the event loop is asked for.
    bool m_posted = false;
};
