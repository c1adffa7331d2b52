#pragma once

#include <QPushButton>

/// A push button that keeps to the width its layout gives it: a text too long for it (a long
/// stock name) is cut at its end with "…", with `textInset` pixels kept free on each side.
/// Its text stays whole, so a screen reader reads all of it, and while the text is cut the whole
/// text is the button's tooltip as well. Wide enough for its whole text unless squeezed; the
/// text is given once, at construction.
class ElidingButton final : public QPushButton
{
    Q_OBJECT

public:
    ElidingButton(const QString &text, int textInset, QWidget *parent = nullptr);

    /// The text as painted at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_textInset;
};
