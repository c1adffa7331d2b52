#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

/// The hairline between the popup's sections: the primary colour at opacity 0.12, as wide as
/// its container.
class MenuBarDivider final : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarDivider(QWidget *parent = nullptr);

    QColor color() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// A plain button of the popup: its text and/or symbol in one colour, no bezel; pressed or
/// disabled it dims.
class MenuBarButton final : public QAbstractButton
{
    Q_OBJECT

public:
    explicit MenuBarButton(const QString &text, const QFont &font, QWidget *parent = nullptr);

    /// A symbol drawn before the text (or alone), `size` pixels square, in a frame of
    /// `frame` pixels when given.
    void setSymbol(const QString &name, int size, QSize frame = {});
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_font;
    QString m_symbol;
    int m_symbolSize = 0;
    QSize m_frame;
    QColor m_color;
};

/// A symbol shown as a small picture in one colour.
class MenuBarSymbol final : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarSymbol(int size, QWidget *parent = nullptr);

    void setSymbol(const QString &name);
    QString symbol() const { return m_symbol; }
    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    QColor m_color;
};

/// Sets the colour a label or other text widget draws its text in.
void setTextColor(QWidget *widget, const QColor &color);
