#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

/// An alert as a sheet of our own, in the style of the program's other sheets: frameless,
/// window-modal, centred over its parent's window, the title in bold and in full, the message
/// below it and the one button "好", which Return and Escape also answer. (A QMessageBox gets
/// the window manager's frame, which cuts the title.)
class MessageAlert final : public QDialog
{
    Q_OBJECT

public:
    MessageAlert(const QString &title, const QString &message, QWidget *parent = nullptr);

    /// Opens an alert over `parent` without blocking: it returns at once, and the alert deletes
    /// itself when it is dismissed in any way (its finished() signal tells when).
    static MessageAlert *open(QWidget *parent, const QString &title, const QString &message);

    QString title() const;
    QString message() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitHeight();
    void applyMessageColor();

    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_ok;
};
