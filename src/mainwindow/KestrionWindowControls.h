#pragma once

#include "ui/HoverTracker.h"

#include <QAbstractButton>
#include <QWidget>

#include <optional>

/// The main window's own close and minimise buttons, in this order.
enum class WindowControlButton { close, minimize };

/// One of the two: a 13-pixel circle in its colour, with its glyph shown only while the
/// pointer is over it.
class KestrionWindowControlButton final : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int diameter = 13;

    explicit KestrionWindowControlButton(WindowControlButton kind, QWidget *parent = nullptr);

    WindowControlButton kind() const { return m_kind; }
    QColor fillColor() const;
    QString symbolName() const;
    /// The glyph shows.
    bool showsGlyph() const { return m_hover.isHovered(); }

    QSize sizeHint() const override { return {diameter, diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    WindowControlButton m_kind;
    HoverTracker m_hover{this};
};

/// The close and minimise buttons, 8 apart. They only report their clicks: the window that
/// holds them decides what closing means.
class KestrionWindowControls final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int spacing = 8;

    explicit KestrionWindowControls(QWidget *parent = nullptr);

    KestrionWindowControlButton *button(WindowControlButton kind) const;
    /// The button whose glyph shows, if any.
    std::optional<WindowControlButton> hoveredButton() const;

Q_SIGNALS:
    void closeClicked();
    void minimizeClicked();

private:
    KestrionWindowControlButton *m_close;
    KestrionWindowControlButton *m_minimize;
};
