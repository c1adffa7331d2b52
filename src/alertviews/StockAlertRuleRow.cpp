/*
 * Builds one alert-centre row from a Content value and redraws it whenever that value is replaced.
 * The constructor lays out the state tile, three text lines, a current-value column, the switch
 * and two icon buttons. Both the constructor and setContent end in showContent, the only place the
 * widgets read m_content. The buttons and switch only emit requests, so the row changes only when
 * its owner calls setContent. The accessible helpers are static and take a Content, so a caller
 * can describe a rule without building a row.
 */
#include "StockAlertRuleRow.h"

#include "AlertRowIconButton.h"
#include "AlertStateTile.h"

#include "ui/Theme.h"
#include "ui/ToggleSwitch.h"
#include "ui/kit/KestrionLabel.h"

#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

// The edit button's colour follows the primary label and the delete button's follows system red,
// each computed from the dark flag passed to its function.
StockAlertRuleRow::StockAlertRuleRow(const Content &content, QWidget *parent)
    : QWidget(parent)
    , m_content(content)
    , m_tile(new AlertStateTile)
    , m_name(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::body, QFont::DemiBold), Theme::Label::primary))
    , m_symbol(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary))
    , m_summary(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::callout), Theme::Label::primary))
    , m_status(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption), Theme::Label::secondary))
    , m_valueColumn(new QWidget)
    , m_value(new KestrionLabel(QString(), Theme::font(14, QFont::Medium), Theme::Label::primary))
    , m_switch(new ToggleSwitch)
    , m_edit(new AlertRowIconButton(
          QStringLiteral("square.and.pencil"), 15, 28,
          [](bool dark) { return Theme::label(Theme::Label::primary, dark); }, editName))
    , m_delete(new AlertRowIconButton(
          QStringLiteral("trash"), 14, 24, [](bool dark) { return Theme::system(Theme::SystemColor::red, dark); },
          deleteName))
{
    m_name->setObjectName(QStringLiteral("nameLabel"));
    setMinimumHeight(minimumHeight);
    // One line each: a long name or condition is cut short, the switch and buttons stay in view.
    m_name->setElided(true);
    m_summary->setElided(true);

    auto *nameLine = new QHBoxLayout;
    nameLine->setSpacing(8);
    nameLine->addWidget(m_name);
    nameLine->addWidget(m_symbol, 0, Qt::AlignVCenter);
    nameLine->addStretch(1);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(Theme::metrics::textStackSpacing);
    // The three lines keep together in the row's middle, however tall the row.
    texts->addStretch(1);
    texts->addLayout(nameLine);
    texts->addWidget(m_summary);
    texts->addWidget(m_status);
    texts->addStretch(1);

    // The caption and the value are both right-aligned, so they share one right edge inside the
    // fixed-width column.
    auto *current =
        new KestrionLabel(QStringLiteral("当前"), Theme::font(Theme::TextStyle::caption2), Theme::Label::secondary);
    current->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *valueLayout = new QVBoxLayout(m_valueColumn);
    valueLayout->setContentsMargins(0, 0, 0, 0);
    valueLayout->setSpacing(3);
    valueLayout->addWidget(current);
    valueLayout->addWidget(m_value);
    // The fixed width keeps the switch and buttons at the same place in every row, whatever the
    // value's length. When the column is hidden, the text stack's stretch takes its space.
    m_valueColumn->setFixedWidth(valueColumnWidth);

    auto *layout = new QHBoxLayout(this);
    // Padded at the sides only: the minimum height gives the three lines their air (the card
    // keeps its own above the first rule and below the last).
    layout->setContentsMargins(18, 0, 18, 0);
    layout->setSpacing(14);
    layout->addWidget(m_tile, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    layout->addSpacing(16);
    layout->addWidget(m_valueColumn, 0, Qt::AlignVCenter);
    layout->addWidget(m_switch, 0, Qt::AlignVCenter);
    layout->addWidget(m_edit, 0, Qt::AlignVCenter);
    layout->addWidget(m_delete, 0, Qt::AlignVCenter);

    m_switch->setAccessibleName(switchName);
    // With no focus, Tab skips these controls; keyboardControls is the list a caller walks
    // instead.
    for (QWidget *control : std::initializer_list<QWidget *>{m_switch, m_edit, m_delete})
        control->setFocusPolicy(Qt::NoFocus);

    connect(m_switch, &ToggleSwitch::clicked, this, [this](bool checked) {
        Q_EMIT toggleRequested(checked);
        // The click only asks: the stored state stays until the store answers.
        showContent();
    });
    connect(m_edit, &AlertRowIconButton::clicked, this, &StockAlertRuleRow::editRequested);
    connect(m_delete, &AlertRowIconButton::clicked, this, &StockAlertRuleRow::deleteRequested);
    // The labels are filled now, so the row is complete before any setContent call.
    showContent();
}

void StockAlertRuleRow::setContent(const Content &content)
{
    // There is no comparison with the old content: every call rewrites all labels, even when
    // nothing changed.
    m_content = content;
    showContent();
}

QString StockAlertRuleRow::accessibleName(const Content &content)
{
    // When the stock is gone, "已删除股票" replaces both the name and the symbol; the parts are joined
    // with full-width commas.
    const QString stock =
        content.stock ? content.stock->name + QLatin1Char(' ') + content.stock->symbol : QStringLiteral("已删除股票");
    return stock + QStringLiteral("，") + content.rule.summaryText() + QStringLiteral("，")
        + alertRuleStatusText(content.rule, content.globallyEnabled);
}

QString StockAlertRuleRow::accessibleValue(const Content &content)
{
    // Without a quote this returns an empty string, matching the hidden value column.
    if (!content.quote)
        return {};
    return QStringLiteral("当前 ") + StockAlertRule::currentValueText(content.rule.condition, *content.quote);
}

QList<QWidget *> StockAlertRuleRow::keyboardControls() const
{
    QList<QWidget *> controls{m_switch};
    // The edit button is listed only while the stock exists, so a row for a gone stock offers just
    // the switch and delete.
    if (m_edit->isEnabled())
        controls.append(m_edit);
    controls.append(m_delete);
    return controls;
}

QString StockAlertRuleRow::statusText() const
{
    return alertRuleStatusText(m_content.rule, m_content.globallyEnabled);
}

AlertRuleTone StockAlertRuleRow::tone() const
{
    return alertRuleTone(m_content.rule, m_content.globallyEnabled);
}

void StockAlertRuleRow::showContent()
{
    const StockAlertRule &rule = m_content.rule;
    // The tone is computed once so that the tile and the status colour agree. The colour function
    // captures it by value and keeps that tone until the next redraw.
    const AlertRuleTone state = tone();
    m_tile->setState(state, rule.isEnabled);
    m_name->setText(m_content.stock ? m_content.stock->name : QStringLiteral("已删除股票"));
    m_symbol->setText(m_content.stock ? m_content.stock->symbol : QStringLiteral("—"));
    m_summary->setText(rule.summaryText());
    m_status->setText(statusText());
    m_status->setColor([state](bool dark) { return alertToneColor(state, dark); });

    // The column shows only when there is a quote; without one, the old value text is left in
    // place but hidden.
    m_valueColumn->setVisible(m_content.quote.has_value());
    if (m_content.quote)
        m_value->setText(StockAlertRule::currentValueText(rule.condition, *m_content.quote));

    // The switch's signals are blocked while its state is copied from the rule, so this sync is
    // not reported as a change.
    const QSignalBlocker blocker(m_switch);
    m_switch->setChecked(rule.isEnabled);
    // A rule whose stock has gone has nothing to be edited against.
    m_edit->setEnabled(m_content.stock.has_value());
}
