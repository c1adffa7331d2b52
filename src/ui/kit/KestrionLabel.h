#pragma once

#include "ui/Theme.h"

#include <QWidget>

#include <functional>

/// A text of the panes in one font and a colour that follows the appearance: a label level
/// (primary, secondary...) or any colour given per appearance. The colour is chosen when the
/// text is painted, from the appearance of the widget's own palette, so a switch of appearance
/// needs nothing else. Wrapping texts take the height their width needs.
class KestrionLabel final : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)

public:
    using ColorForAppearance = std::function<QColor(bool dark)>;

    KestrionLabel(const QString &text, const QFont &font, Theme::Label level, QWidget *parent = nullptr);
    KestrionLabel(const QString &text, const QFont &font, ColorForAppearance color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);

    void setColor(ColorForAppearance color);
    /// The colour the text is drawn in now.
    QColor textColor() const;

    bool wordWrap() const { return m_wordWrap; }
    void setWordWrap(bool wordWrap);
    /// Leading and vertically centred unless set.
    void setAlignment(Qt::Alignment alignment);
    /// A one-line text that may be cut short with "…" instead of widening its row. Its last
    /// `wholeEnd` characters are never cut (the code after a name): the text before them is. While
    /// the text is cut, the whole text is the label's tooltip.
    void setElided(bool elided, qsizetype wholeEnd = 0);
    /// The text as painted at the current width.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return m_wordWrap; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int textFlags() const;
    /// The end of the text an elided label keeps whole.
    QString wholeEnd() const;
    /// Gives a cut text its tooltip, and the pointer to the label to show it.
    void followCut();

    QString m_text;
    ColorForAppearance m_color;
    bool m_wordWrap = false;
    bool m_elided = false;
    qsizetype m_wholeEnd = 0;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
};
