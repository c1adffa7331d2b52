#pragma once

#include <QWidget>

class ActivitySpinner;
class PlainSymbolButton;
class QLineEdit;
class QStackedWidget;

/// The search field of the add-stock sheet in its rounded box: magnifier, the text field, and
/// at the end either a spinner (while searching) or a clear button (while there is text). The
/// box's outline brightens while the field has focus.
class AddStockSearchBox final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int boxHeight = 42;

    explicit AddStockSearchBox(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    PlainSymbolButton *clearButton() const { return m_clearButton; }

    /// Shows the spinner while searching, else the clear button when the text is not empty.
    void setAccessory(bool searching, bool hasText);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QStackedWidget *m_accessory;
    ActivitySpinner *m_spinner;
    PlainSymbolButton *m_clearButton;
};
