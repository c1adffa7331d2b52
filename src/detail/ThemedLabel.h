#pragma once

#include "ui/Theme.h"

#include <QLabel>

/// A label in one of the label colours, following the window between light and dark.
class ThemedLabel final : public QLabel
{
    Q_OBJECT

public:
    ThemedLabel(Theme::Label level, const QFont &font, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColor();

    Theme::Label m_level;
    bool m_applying = false;
};
