#pragma once

#include <QScrollArea>

class QVBoxLayout;

/// The scrolling column every pane of the main window is laid out in: blocks stacked 20 apart,
/// inset 70 at the top, 42 at the sides and 62 at the bottom, at most 1040 wide (insets
/// included) and kept to the left of wider windows. It draws no background of its own, and
/// paints the shadows of the glass cards it holds.
class KestrionPaneScrollView final : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int blockSpacing = 20;
    static constexpr int topInset = 70;
    static constexpr int sideInset = 42;
    static constexpr int bottomInset = 62;
    static constexpr int maximumColumnWidth = 1040;
    /// The extra space above a section header that follows a card.
    static constexpr int sectionGap = 22;

    explicit KestrionPaneScrollView(QWidget *parent = nullptr);

    /// Appends a block to the column, `extraTopSpacing` further down than the usual spacing.
    void addBlock(QWidget *block, int extraTopSpacing = 0);
    /// Appends a block that is not stretched to the column's width.
    void addBlock(QWidget *block, Qt::Alignment alignment, int extraTopSpacing = 0);

    /// The widget the blocks live in.
    QWidget *column() const { return m_column; }

private:
    QWidget *m_column;
    QVBoxLayout *m_layout;
};
