#pragma once

#include <QAccessibleTextInterface>

/// A text interface over a whole text that can only be read: no selections, no caret. The AT-SPI
/// bridge reads a painted label, and the value of a combo box or a button, only through one.
class ReadOnlyAccessibleText : public QAccessibleTextInterface
{
public:
    /// The text as the user sees it now.
    virtual QString readableText() const = 0;

    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return readableText().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(readableText().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }
};
