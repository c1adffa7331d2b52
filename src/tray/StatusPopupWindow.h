#pragma once

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

/// The frameless window under the tray icon that stands in for a popover. It holds one content
/// widget, which can be replaced, and closes itself when it loses focus or on Escape, though
/// not while the focus is with a menu or tooltip of its own. Like a menu, it never shows in the
/// desktop's task lists and pagers.
class StatusPopupWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusPopupWindow(QWidget *parent = nullptr);

    /// Takes ownership of the content; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// Shows the window with its top-left corner at `position` and gives it the focus.
    void popUp(const QPoint &position);

Q_SIGNALS:
    /// The window went out of sight; `byFocusLoss` when it closed itself because another window
    /// took the focus.
    void dismissed(bool byFocusLoss);

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    /// Whether the window is this one or a menu, tooltip or other window opened from it.
    bool isOwnWindow(const QWidget *window) const;
    void closeByFocusLoss();

    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
    bool m_closingByFocusLoss = false;
    /// The focus went to a window of our own (a menu); when it moves on elsewhere, we close.
    bool m_focusLentToOwnWindow = false;
    QWidget *m_frame;
};
