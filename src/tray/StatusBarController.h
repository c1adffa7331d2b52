#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QWidget;
class SettingsStore;
class StatusItem;
class StatusPopupWindow;
class WatchlistStore;

/// Gives the tray icon its popup: the window that a left click on the icon toggles and the
/// menu's "查看行情" opens (each opening refreshes the quotes), closed by a right click. It also
/// starts the watchlist store's refresh loop once installed. One per process.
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

    /// A tray click this soon after the popup closed itself on losing focus is the click that
    /// took the focus away: it must not open the popup again.
    static constexpr qint64 reopenGuardMs = 400;

    /// The stores must outlive the controller. Nothing is shown before installStatusItem(); the
    /// popup's content is built by `contentFactory` once installed.
    StatusBarController(WatchlistStore &store, SettingsStore &settings, PopupContentFactory contentFactory,
                        QObject *parent = nullptr);
    ~StatusBarController() override;

    void setClock(Clock clock);

    /// Shows `item` in the tray if it is not yet, gives it the popup, then starts the store.
    /// `item` must outlive the controller. Later calls do nothing. The popup's content is built
    /// a turn later (or at the first click), so that it never delays the icon.
    void installStatusItem(StatusItem &item);
    bool isInstalled() const { return m_statusItem != nullptr; }

    StatusItem *statusItem() const { return m_statusItem; }
    StatusPopupWindow *popup() const { return m_popup.get(); }

    /// Closes the popup if it is shown, else shows it under the icon and refreshes.
    void togglePopover();
    /// Shows the popup under the icon and refreshes, unless it is shown.
    void openPopover();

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

    /// Where the popup goes at its current size against m_anchor.
    QPoint anchoredPosition() const;
    void placePopup();
    void ensurePopupContent();

    WatchlistStore &m_store;
    SettingsStore &m_settings;
    PopupContentFactory m_contentFactory;
    Clock m_clock;
    StatusItem *m_statusItem = nullptr;
    std::unique_ptr<StatusPopupWindow> m_popup;
    /// When the popup last closed itself on losing focus, on m_clock; none before that.
    std::optional<qint64> m_closedByFocusLossAt;
    Anchor m_anchor;
};
