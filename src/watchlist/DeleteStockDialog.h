#pragma once

#include <QDialog>

class KestrionLabel;
class QPushButton;

/// The confirmation before a stock is deleted: the title "删除股票", what goes with the stock,
/// and the buttons in this order: the destructive "删除 <name>", then "取消". A small dialog of
/// our own, so that no platform reorders the buttons; a name too long for the dialog is cut
/// short in its button. Accepted means confirmed; Escape and every other way out cancel.
class DeleteStockDialog final : public QDialog
{
    Q_OBJECT

public:
    /// The room between a button's text and its border, on each side.
    static constexpr int buttonTextInset = 14;

    DeleteStockDialog(const QString &message, const QString &deleteTitle, QWidget *parent = nullptr);

    void setMessage(const QString &message);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyButtonColors();
    void fitHeight();

    KestrionLabel *m_title;
    KestrionLabel *m_message;
    QPushButton *m_delete;
    QPushButton *m_cancel;
};
