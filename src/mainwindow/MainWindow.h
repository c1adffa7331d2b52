#pragma once

#include "FramelessWindowFrame.h"

#include <QPointer>
#include <QWidget>

class KestrionWindowControls;
class QSettings;
class WindowPlacement;

/// The one main window ("Kestrion", 900 × 700 at least): borderless, moved by its content's
/// background and resized from its edges, with its own close and minimise buttons in the top
/// left corner over the content. The user's close (that button, or the window manager's) hides
/// it, and the program keeps running in the tray; without a tray it is minimised instead, so
/// that the user can always get back to it. A close from the program itself, as quitting closes
/// every window, is always obeyed.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString windowID = QStringLiteral("main");
    static inline const QString title = QStringLiteral("Kestrion");
    static constexpr QSize defaultSize{900, 700};
    static constexpr QPoint controlsPosition{14, 13};

    explicit MainWindow(QWidget *parent = nullptr);

    /// Takes ownership of the content, which fills the window; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// Brings the saved place and size back from `settings` under `key`, and keeps them there
    /// from now on. `settings` must outlive the window.
    void keepPlacementIn(QSettings *settings, const QString &key);

    /// True (the default) when a tray icon can bring the window back, so closing may hide it.
    void setClosesToTray(bool closesToTray) { m_closesToTray = closesToTray; }
    bool closesToTray() const { return m_closesToTray; }

    /// What the close button and the window manager's close do: hide to the tray, or minimise.
    void closeByUser();
    /// Shows it, out of the minimised state if need be, raised and active.
    void bringForward();

    KestrionWindowControls *windowControls() const { return m_controls; }
    /// The move and resize handling of the current content; none without content.
    FramelessWindowFrame *frame() const { return m_frame; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QPointer<QWidget> m_content;
    KestrionWindowControls *m_controls;
    QPointer<FramelessWindowFrame> m_frame;
    WindowPlacement *m_placement = nullptr;
    bool m_closesToTray = true;
};
