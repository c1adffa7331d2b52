#pragma once

#include <QWidget>

class MenuBarSymbol;
class QLabel;
class QPushButton;

/// What the popup shows in place of the list when the watchlist is empty: a symbol, "暂无股票",
/// a short hint and the "添加股票" button.
class MenuBarEmptyState final : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarEmptyState(QWidget *parent = nullptr);

    void setDark(bool dark);

    QPushButton *addStockButton() const { return m_add; }

private:
    MenuBarSymbol *m_symbol;
    QLabel *m_title;
    QLabel *m_hint;
    QPushButton *m_add;
};
