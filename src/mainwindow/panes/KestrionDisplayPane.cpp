/*
 * Builds the display pane, which has cards for general, display and appearance settings.
 * showSettings redraws the compact switch and both pickers from SettingsStore, scheduled through
 * m_showLater whenever the store signals a change. The launch-at-login switch follows a separate
 * path: it is read when the pane is shown and rewritten after each attempt to change it. A
 * LaunchAtLoginError from that attempt is kept in m_loginError and shown in a red label under the
 * switch. The menu-content row gets the store directly and keeps itself in step.
 */
#include "KestrionDisplayPane.h"

#include "KestrionMenuContentRow.h"

#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionGlassCard.h"
#include "ui/kit/KestrionLabel.h"
#include "ui/kit/KestrionPaneScrollView.h"
#include "ui/kit/KestrionPickerRow.h"
#include "ui/kit/KestrionRowLayout.h"
#include "ui/kit/KestrionSectionHeader.h"
#include "ui/kit/KestrionToggleRow.h"

#include "core/LaunchAtLoginError.h"
#include "core/SettingsStore.h"

#include <QVBoxLayout>

KestrionDisplayPane::KestrionDisplayPane(SettingsStore &settings, QWidget *parent)
    : QWidget(parent)
    , m_settings(&settings)
    , m_scroll(new KestrionPaneScrollView)
    , m_showLater(new CoalescedCall(this, [this] { showSettings(); }))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);

    m_scroll->addBlock(new KestrionSectionHeader(QStringLiteral("slider.horizontal.3"), Theme::SystemColor::blue,
                                                 QStringLiteral("通用设置")));
    auto *general = new KestrionGlassCard;
    m_launchAtLogin =
        new KestrionToggleRow(QStringLiteral("登录时启动"), QStringLiteral("登录 Linux 后自动启动，仅显示系统托盘"));
    general->addRow(m_launchAtLogin);
    m_launchAtLogin->setObjectName(QStringLiteral("launchAtLoginRow"));
    // The error label uses the row side inset on both sides and 12 px below so it lines up with
    // the switch text. It starts hidden and is added as a row with no divider, so it shows only
    // while an error exists.
    m_loginErrorLabel = new KestrionLabel(QString(), Theme::font(Theme::TextStyle::caption),
                                          [](bool dark) { return Theme::system(Theme::SystemColor::red, dark); });
    m_loginErrorLabel->setWordWrap(true);
    m_loginErrorLabel->setContentsMargins(kestrionrow::sideInset, 0, kestrionrow::sideInset, 12);
    m_loginErrorLabel->hide();
    m_loginErrorLabel->setObjectName(QStringLiteral("loginErrorLabel"));
    general->addRow(m_loginErrorLabel);
    m_scroll->addBlock(general);

    m_scroll->addBlock(new KestrionSectionHeader(QStringLiteral("rectangle.3.group.fill"), Theme::SystemColor::green,
                                                 QStringLiteral("显示设置")),
                       KestrionPaneScrollView::sectionGap);
    auto *display = new KestrionGlassCard;
    m_compactMode = new KestrionToggleRow(QStringLiteral("精简模式"), QStringLiteral("合并价格与涨跌幅，并压缩行高"));
    display->addRow(m_compactMode);
    m_compactMode->setObjectName(QStringLiteral("compactModeRow"));
    display->addDivider();
    m_menuContent = new KestrionMenuContentRow(settings);
    display->addRow(m_menuContent);
    m_menuContent->setObjectName(QStringLiteral("menuContentRow"));
    m_scroll->addBlock(display);

    m_scroll->addBlock(new KestrionSectionHeader(QStringLiteral("paintbrush.fill"), Theme::SystemColor::purple,
                                                 QStringLiteral("外观")),
                       KestrionPaneScrollView::sectionGap);
    auto *looks = new KestrionGlassCard;
    m_appearance = new KestrionPickerRow(QStringLiteral("应用外观"));
    // Each picker item uses the same raw value as its label and its tag. The handler below turns
    // the tag back into a case, and showSettings selects by raw value.
    for (AppearanceMode mode : appearancemode::allCases())
        m_appearance->addItem(appearancemode::rawValue(mode), appearancemode::rawValue(mode));
    looks->addRow(m_appearance);
    m_appearance->setObjectName(QStringLiteral("appearanceRow"));
    looks->addDivider();
    m_colorStyle = new KestrionPickerRow(QStringLiteral("涨跌颜色"));
    for (ChangeColorStyle style : changecolorstyle::allCases())
        m_colorStyle->addItem(changecolorstyle::rawValue(style), changecolorstyle::rawValue(style));
    looks->addRow(m_colorStyle);
    m_colorStyle->setObjectName(QStringLiteral("colorStyleRow"));
    m_scroll->addBlock(looks);

    // The launch-at-login switch goes through applyLaunchAtLogin rather than a plain setter,
    // because that setting can fail and has to show an error.
    connect(m_launchAtLogin, &KestrionToggleRow::userToggled, this, &KestrionDisplayPane::applyLaunchAtLogin);
    connect(m_compactMode, &KestrionToggleRow::userToggled, this, [this](bool on) {
        if (m_settings)
            m_settings->setCompactMode(on);
    });
    connect(m_appearance, &KestrionPickerRow::userSelected, this, [this](const QVariant &tag) {
        // A tag that fromRawValue does not recognise gives an empty optional, and nothing is
        // written.
        if (const auto mode = appearancemode::fromRawValue(tag.toString()); mode && m_settings)
            m_settings->setAppearance(*mode);
    });
    connect(m_colorStyle, &KestrionPickerRow::userSelected, this, [this](const QVariant &tag) {
        if (const auto style = changecolorstyle::fromRawValue(tag.toString()); style && m_settings)
            m_settings->setColorStyle(*style);
    });
    connect(&settings, &SettingsStore::changed, m_showLater, &CoalescedCall::schedule);
    showSettings();
}

QString KestrionDisplayPane::loginErrorLead()
{
    return QStringLiteral("无法更改登录时启动设置。");
}

// Leaves the launch-at-login switch alone; it is set only from showEvent and applyLaunchAtLogin.
void KestrionDisplayPane::showSettings()
{
    if (!m_settings)
        return;
    m_compactMode->setOn(m_settings->compactMode());
    // What the program uses: a stored text of no case reads as the first case.
    m_appearance->setSelection(appearancemode::rawValue(m_settings->appearance()));
    m_colorStyle->setSelection(changecolorstyle::rawValue(m_settings->colorStyle()));
}

// Reads the launch-at-login state again each time the pane is shown, after the base class has
// handled the event.
void KestrionDisplayPane::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    syncLaunchAtLoginStatus();
}

void KestrionDisplayPane::syncLaunchAtLoginStatus()
{
    if (m_settings)
        m_launchAtLogin->setOn(m_settings->isLaunchAtLoginEnabled());
}

// On success the switch keeps the requested state and any earlier error is cleared. Only
// LaunchAtLoginError is caught here; any other exception passes to the caller. When the reason
// trims to empty, only the lead is shown; a reason of "  denied\n" gives loginErrorLead() +
// "denied".
void KestrionDisplayPane::applyLaunchAtLogin(bool enabled)
{
    if (!m_settings)
        return;
    try {
        m_settings->setLaunchAtLogin(enabled);
        m_launchAtLogin->setOn(enabled);
        setLoginError(std::nullopt);
    } catch (const LaunchAtLoginError &error) {
        // The switch goes back to what the desktop will actually do.
        m_launchAtLogin->setOn(m_settings->isLaunchAtLoginEnabled());
        const QString reason = error.message().trimmed();
        setLoginError(reason.isEmpty() ? loginErrorLead() : loginErrorLead() + reason);
    }
}

// The stored error, the label text and the label's visibility change together, so loginError() and
// the label always agree. nullopt empties the label and hides it.
void KestrionDisplayPane::setLoginError(const std::optional<QString> &error)
{
    m_loginError = error;
    m_loginErrorLabel->setText(error.value_or(QString()));
    m_loginErrorLabel->setVisible(error.has_value());
}
