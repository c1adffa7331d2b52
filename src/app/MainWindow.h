#pragma once

#include <QPointer>
#include <QWidget>

/// The one main window ("Kestrion", 900 × 700 at least). Closing it hides it, and the program
/// keeps running in the tray; without a tray it is minimised instead, so that the user can
/// always get back to it. Quitting the application closes it in either case.
class MainWindow final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString windowID = QStringLiteral("main");
    static inline const QString title = QStringLiteral("Kestrion");
    static constexpr QSize defaultSize{900, 700};

    explicit MainWindow(QWidget *parent = nullptr);

    /// Takes ownership of the content; a previous content is deleted.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }

    /// True (the default) when a tray icon can bring the window back, so closing may hide it.
    void setClosesToTray(bool closesToTray) { m_closesToTray = closesToTray; }
    bool closesToTray() const { return m_closesToTray; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_content;
    bool m_closesToTray = true;
    bool m_applicationQuitting = false;
};
