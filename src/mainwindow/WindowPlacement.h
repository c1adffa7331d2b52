#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QTimer>

class QSettings;
class QWidget;

/// Keeps a top-level window's place and size across starts in the user defaults. The saved
/// geometry comes back at construction within the available area of the screen that shows its
/// centre; when no screen does, only its size comes back, within the primary screen, and the
/// window is placed as by default. Never below the window's minimum size. The geometry is
/// written shortly after a move or resize ends, and at once when the window hides or the
/// application quits (a frameless window tells the window manager nothing of its own), never
/// bigger than the window's screen.
class WindowPlacement final : public QObject
{
    Q_OBJECT

public:
    /// How long a move or resize must rest before it is written.
    static constexpr int saveDelayMs = 400;

    /// `settings` must outlive the placement; the window owns it.
    WindowPlacement(QWidget *window, QSettings *settings, QString key);

    /// The geometry saved, or a null rectangle.
    QRect savedGeometry() const;

public Q_SLOTS:
    void save();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restore();

    QPointer<QWidget> m_window;
    QSettings *m_settings;
    QString m_key;
    QTimer m_pendingSave;
    /// Nothing is written before the window was first shown: a window kept hidden has no place
    /// of the user's.
    bool m_shown = false;
};
