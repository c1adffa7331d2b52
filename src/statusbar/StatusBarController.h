#pragma once

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>

#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;
class SettingsStore;
class StatusPopupWindow;
class WatchlistStore;

/// Puts the program into the system tray: the tray icon with its tooltip and one-item menu,
/// and the popup window that a left click toggles (each opening refreshes the quotes). It also
/// starts the watchlist store's refresh loop once the icon is installed. One per process.
class StatusBarController final : public QObject
{
    Q_OBJECT

public:
    /// Builds the popup's content; `dismiss` closes the popup (call it before opening another
    /// window from the popup).
    using PopupContentFactory =
        std::function<QWidget *(WatchlistStore &store, SettingsStore &settings, std::function<void()> dismiss)>;
    /// Milliseconds on a monotonic clock.
    using Clock = std::function<qint64()>;

    static inline const QString symbolName = QStringLiteral("chart.line.uptrend.xyaxis");
    /// A tray click this soon after the popup closed itself on losing focus is the click that
    /// took the focus away: it must not open the popup again.
    static constexpr qint64 reopenGuardMs = 400;

    /// The stores must outlive the controller. Nothing is shown before installStatusItem().
    StatusBarController(WatchlistStore &store, SettingsStore &settings, QObject *parent = nullptr);
    ~StatusBarController() override;

    /// Replaces the popup's interim content; takes effect at installation.
    void setPopupContentFactory(PopupContentFactory factory);
    void setClock(Clock clock);
    /// The colour the monochrome tray symbol is drawn in (the panel's text colour).
    void setIconColor(const QColor &color);

    /// Creates the tray icon and the popup once, then starts the store. Later calls do nothing.
    /// The popup's content is built a turn later (or at the first click), so that it never
    /// delays the icon.
    void installStatusItem();
    bool isInstalled() const { return m_statusItem != nullptr; }

    QSystemTrayIcon *statusItem() const { return m_statusItem.get(); }
    StatusPopupWindow *popup() const { return m_popup.get(); }
    /// The tray menu with "退出 Kestrion", built on first use.
    QMenu *contextMenu();

    /// Closes the popup if it is shown, else shows it under the icon and refreshes.
    void togglePopover();
    /// Ends the application.
    void quitApplication();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// What the open popup is placed against; kept so that it stays against it as it resizes.
    struct Anchor
    {
        std::optional<QRect> iconGeometry;
        QPoint cursor;
        QRect availableArea;
    };

    void handleActivation(QSystemTrayIcon::ActivationReason reason);
    void placePopup();
    void ensurePopupContent();
    QIcon trayIcon() const;

    WatchlistStore &m_store;
    SettingsStore &m_settings;
    PopupContentFactory m_contentFactory;
    Clock m_clock;
    QColor m_iconColor;
    std::unique_ptr<QSystemTrayIcon> m_statusItem;
    std::unique_ptr<StatusPopupWindow> m_popup;
    std::unique_ptr<QMenu> m_contextMenu;
    /// When the popup last closed itself on losing focus, on m_clock; none before that.
    std::optional<qint64> m_closedByFocusLossAt;
    Anchor m_anchor;
};
