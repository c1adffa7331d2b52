#pragma once

#include "AlertRuleStatus.h"

#include <QColor>
#include <QWidget>

/// The colour of a rule's state: green while armed, orange once fired, else secondary.
QColor alertToneColor(AlertRuleTone tone, bool dark);

/// The 40-pixel tile in front of a rule or of the master switch: a rounded square tinted with
/// the state's colour, the bell (or the struck-out bell) in that colour on it.
class AlertStateTile final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 40;

    explicit AlertStateTile(QWidget *parent = nullptr);

    void setState(AlertRuleTone tone, bool bellOn);
    AlertRuleTone tone() const { return m_tone; }
    QString symbol() const;

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AlertRuleTone m_tone = AlertRuleTone::secondary;
    bool m_bellOn = false;
};
