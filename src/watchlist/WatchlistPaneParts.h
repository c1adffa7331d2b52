#pragma once

#include <QWidget>

#include <functional>

class KestrionLabel;
class ProminentButton;
class SymbolLabel;

// The smaller blocks of the watchlist pane.

/// "名称 / 代码", "最新价", "涨跌额", "涨跌幅", "曲线" over the columns of the rows below.
class WatchlistColumnTitles final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int titlesHeight = 38;
    static inline const QStringList titles{QStringLiteral("名称 / 代码"), QStringLiteral("最新价"),
                                           QStringLiteral("涨跌额"), QStringLiteral("涨跌幅"), QStringLiteral("曲线")};

    explicit WatchlistColumnTitles(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// The card's face for an empty watchlist: chart symbol, "暂无股票", a line on what the list
/// is for, and an add button.
class WatchlistEmptyState final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumCardHeight = 330;

    explicit WatchlistEmptyState(QWidget *parent = nullptr);

    ProminentButton *addButton() const { return m_add; }

private:
    ProminentButton *m_add;
};

/// Under the card: the refresh status (the store's error in orange with a warning symbol, else
/// the last update) and the reorder hint.
class WatchlistFooter final : public QWidget
{
    Q_OBJECT

public:
    static inline const QString reorderHint = QStringLiteral("拖动行可调整系统托盘顺序");

    explicit WatchlistFooter(QWidget *parent = nullptr);

    /// Shows an error message when there is one, else the status text.
    void setStatus(const QString &text, bool isError);

    QString statusText() const;
    bool showsError() const { return m_isError; }
    QString statusSymbol() const;

private:
    SymbolLabel *m_symbol;
    KestrionLabel *m_status;
    bool m_isError = false;
};
