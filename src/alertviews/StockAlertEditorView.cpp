#include "StockAlertEditorView.h"

#include "AlertStoreOutcome.h"
#include "AlertThreshold.h"
#include "GroupedFormBox.h"

#include "alerts/StockAlertStore.h"
#include "alerts/StockAlertStoreError.h"
#include "core/DetachedTask.h"
#include "core/Formatting.h"
#include "core/WatchlistStore.h"
#include "ui/MessageAlert.h"
#include "ui/ProminentButton.h"
#include "ui/SymbolIcon.h"
#include "ui/Theme.h"
#include "ui/kit/CoalescedCall.h"
#include "ui/kit/KestrionLabel.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
constexpr int sheetWidth = 430;
constexpr int fieldWidth = 170;
constexpr int iconSize = 24;

const QString errorTitle = QStringLiteral("无法保存提醒");
const QString fallbackErrorMessage = QStringLiteral("请检查提醒设置。");
const QString retriedLater = QStringLiteral("提醒已生效，稍后会自动重试保存。");

bool watches(const WatchlistStore &store, const QUuid &stockID)
{
    return std::any_of(store.stocks().cbegin(), store.stocks().cend(),
                       [&](const Stock &stock) { return stock.id == stockID; });
}

/// Hands the sheet's rule to the store: a change of the edited rule, or a new rule.
QCoro::Task<void> storeRule(QPointer<StockAlertStore> alerts, Stock stock, std::optional<StockAlertRule> rule,
                            StockAlertCondition condition, double threshold, std::optional<StockQuote> quote)
{
    if (!alerts)
        co_return;
    if (rule)
        alerts->updateRule(*rule, condition, threshold, quote);
    else
        co_await alerts->addRule(std::move(stock), condition, threshold, std::move(quote));
}
} // namespace

StockAlertEditorView::StockAlertEditorView(WatchlistStore &store, StockAlertStore &alerts, const Stock &stock,
                                           const std::optional<StockAlertRule> &rule, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_store(&store)
    , m_alerts(&alerts)
    , m_stock(stock)
    , m_rule(rule)
    , m_condition(rule ? rule->condition : StockAlertCondition::priceAbove)
    , m_icon(new QLabel(this))
    , m_title(new KestrionLabel(rule ? QStringLiteral("编辑提醒") : QStringLiteral("创建提醒"),
                                Theme::font(Theme::TextStyle::title2, QFont::DemiBold), Theme::Label::primary, this))
    , m_subtitle(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::callout), Theme::Label::secondary, this))
    , m_form(new GroupedFormBox(this))
    , m_conditionPicker(new QComboBox(m_form))
    , m_thresholdField(new QLineEdit(m_form))
    , m_currentValue(new KestrionLabel(QString(), Theme::font(Theme::TextStyle::body), Theme::Label::secondary, m_form))
    , m_footnote(new KestrionLabel(QStringLiteral("提醒触发一次后会自动停用，可在提醒中心重新启用。"),
                                   Theme::font(Theme::TextStyle::caption), Theme::Label::secondary, this))
    , m_cancelButton(new QPushButton(QStringLiteral("取消"), this))
    , m_saveButton(new ProminentButton(QStringLiteral("保存"), this))
    , m_updateLater(new CoalescedCall(this, [this] { updateTexts(); }))
{
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_title->text());

    m_footnote->setWordWrap(true);
    m_icon->setFixedSize(iconSize + 4, iconSize + 4);
    m_icon->setAlignment(Qt::AlignCenter);

    for (StockAlertCondition condition : stockalertcondition::allCases())
        m_conditionPicker->addItem(stockalertcondition::title(condition), int(condition));
    m_conditionPicker->setCurrentIndex(int(stockalertcondition::allCases().indexOf(m_condition)));
    m_conditionPicker->setFixedWidth(fieldWidth);
    m_conditionPicker->setFont(Theme::font(Theme::TextStyle::body));
    m_thresholdField->setFixedWidth(fieldWidth);
    m_thresholdField->setAlignment(Qt::AlignRight);
    m_thresholdField->setFont(Theme::font(Theme::TextStyle::body));
    m_thresholdField->setText(m_rule ? alertThresholdText(m_rule->threshold)
                                     : formatTwoDecimals(suggestedAlertThreshold(m_condition, currentQuote())));

    m_form->addRow(QStringLiteral("提醒条件"), m_conditionPicker);
    m_thresholdTitle = m_form->addRow(QString(), m_thresholdField);
    m_form->addRow(QStringLiteral("当前行情"), m_currentValue);

    m_cancelButton->setAutoDefault(false);
    m_cancelButton->setFont(Theme::font(Theme::TextStyle::body));
    // Side by side, both buttons stand as tall as the prominent one.
    m_cancelButton->setFixedHeight(m_saveButton->sizeHint().height());
    m_saveButton->setDefault(true);

    auto *heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(m_title);
    heading->addWidget(m_subtitle);
    auto *header = new QHBoxLayout;
    header->setSpacing(Theme::metrics::headerSpacing);
    header->addWidget(m_icon, 0, Qt::AlignVCenter);
    header->addLayout(heading, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_saveButton);

    auto *layout = new QVBoxLayout(this);
    // The sheet sizes itself when shown; it has no frame to be resized by.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(Theme::metrics::sheetSectionSpacing);
    layout->addLayout(header);
    layout->addWidget(m_form);
    layout->addWidget(m_footnote);
    layout->addLayout(buttons);

    connect(m_conditionPicker, &QComboBox::activated, this, &StockAlertEditorView::selectCondition);
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(m_saveButton, &QPushButton::clicked, this, &StockAlertEditorView::saveRule);

    // Leaving is checked at once, so that no save can start for a stock or rule that is gone;
    // the texts follow the quotes once per event-loop turn.
    connect(&store, &WatchlistStore::stocksChanged, this, [this] {
        closeIfSubjectLeft();
        m_updateLater->schedule();
    });
    connect(&store, &WatchlistStore::quotesChanged, m_updateLater, &CoalescedCall::schedule);
    connect(&alerts, &StockAlertStore::rulesChanged, this, &StockAlertEditorView::closeIfSubjectLeft);

    updateTexts();
    showIcon();
}

StockAlertEditorView::~StockAlertEditorView() = default;

std::optional<QUuid> StockAlertEditorView::ruleID() const
{
    if (!m_rule)
        return std::nullopt;
    return m_rule->id;
}

QString StockAlertEditorView::thresholdText() const
{
    return m_thresholdField->text();
}

std::optional<QString> StockAlertEditorView::errorMessage() const
{
    if (!m_errorAlert)
        return std::nullopt;
    return m_errorAlert->message();
}

void StockAlertEditorView::saveRule()
{
    if (m_saveState != SaveState::editing || m_dismissed)
        return;
    if (!stockIsWatched() || (m_rule && !ruleIsStored())) {
        closeIfSubjectLeft();
        return;
    }
    // The store checks the range, the quote and the condition; here the text only has to be a number.
    const std::optional<double> threshold = parseDecimal(m_thresholdField->text(), QLocale());
    if (!threshold) {
        showError(StockAlertStoreError(StockAlertStoreError::Kind::invalidThreshold).message());
        return;
    }
    setSaveState(SaveState::saving);
    // Runs to its end also when the sheet closes meanwhile.
    startDetached(runSave(this, storeRule(m_alerts, m_stock, m_rule, m_condition, *threshold, currentQuote())),
                  QStringLiteral("Saving an alert rule"));
}

QCoro::Task<void> StockAlertEditorView::runSave(QPointer<StockAlertEditorView> view, QCoro::Task<void> save)
{
    const AlertStoreOutcome outcome = co_await outcomeOf(std::move(save), fallbackErrorMessage);
    if (view && !view->m_dismissed)
        view->finishSave(outcome);
}

void StockAlertEditorView::finishSave(const AlertStoreOutcome &outcome)
{
    if (outcome.refused) {
        setSaveState(SaveState::editing);
        showError(outcome.message);
        return;
    }
    // A stock that left while the store asked for the permission gets no rule: that is no save.
    if (!stockIsWatched() || (m_rule && !ruleIsStored())) {
        done(Rejected);
        return;
    }
    // The store has just saved the rule: its reason tells whether that reached the disk.
    const QString diskFailure = m_alerts ? m_alerts->saveFailureReason() : QString();
    if (diskFailure.isEmpty()) {
        done(Accepted);
        return;
    }
    // The rule is in the store and watched; only the file lags, and the store writes it again
    // by itself. The user learns it here, where the save was asked for, and the sheet then
    // closes as after any save: kept open, a second 保存 would create the rule twice.
    setSaveState(SaveState::stored);
    showError(diskFailure + QLatin1Char('\n') + retriedLater);
    connect(m_errorAlert, &QDialog::finished, this, [this] { done(Accepted); });
}

std::optional<StockQuote> StockAlertEditorView::currentQuote() const
{
    if (!m_store)
        return std::nullopt;
    const auto quote = m_store->quotes().constFind(m_stock.id);
    if (quote == m_store->quotes().constEnd())
        return std::nullopt;
    return *quote;
}

bool StockAlertEditorView::stockIsWatched() const
{
    return m_store && watches(*m_store, m_stock.id);
}

bool StockAlertEditorView::ruleIsStored() const
{
    if (!m_rule || !m_alerts)
        return false;
    const QList<StockAlertRule> &rules = m_alerts->rules();
    return std::any_of(rules.cbegin(), rules.cend(), [&](const StockAlertRule &rule) { return rule.id == m_rule->id; });
}

void StockAlertEditorView::closeIfSubjectLeft()
{
    if (!stockIsWatched() || (m_rule && !ruleIsStored()))
        done(Rejected);
}

void StockAlertEditorView::selectCondition(int index)
{
    const QList<StockAlertCondition> conditions = stockalertcondition::allCases();
    // Choosing the condition already selected keeps what was typed.
    if (index < 0 || index >= conditions.size() || conditions.at(index) == m_condition)
        return;
    m_condition = conditions.at(index);
    // A new rule starts again from the suggestion for the new condition; an edited rule keeps
    // what the user typed.
    if (!m_rule)
        m_thresholdField->setText(formatTwoDecimals(suggestedAlertThreshold(m_condition, currentQuote())));
    updateTexts();
}

void StockAlertEditorView::setSaveState(SaveState state)
{
    m_saveState = state;
    m_saveButton->setText(state == SaveState::saving ? QStringLiteral("保存中…") : QStringLiteral("保存"));
    m_saveButton->setEnabled(state == SaveState::editing);
    m_saveButton->updateGeometry();
}

void StockAlertEditorView::showError(const QString &message)
{
    if (m_errorAlert)
        m_errorAlert->close();
    m_errorAlert = MessageAlert::open(this, errorTitle, message);
}

void StockAlertEditorView::done(int result)
{
    // Every way out (the buttons, Escape, the subject leaving, a finished save) ends here once.
    if (m_dismissed)
        return;
    m_dismissed = true;
    if (m_errorAlert)
        m_errorAlert->close();
    QDialog::done(result);
}

void StockAlertEditorView::updateTexts()
{
    // The stock's name may have arrived with a quote.
    if (m_store) {
        for (const Stock &stock : m_store->stocks()) {
            if (stock.id == m_stock.id)
                m_stock = stock;
        }
    }
    // A long name is cut short; the code after it stays whole.
    const QString code = QStringLiteral(" · ") + m_stock.symbol;
    m_subtitle->setElided(true, code.size());
    m_subtitle->setText(m_stock.name + code);
    m_thresholdTitle->setText(alertThresholdFieldTitle(m_condition));
    m_currentValue->setText(alertCurrentValueText(m_condition, currentQuote()));
}

void StockAlertEditorView::showIcon()
{
    m_icon->setPixmap(SymbolIcon::pixmap(QStringLiteral("bell.badge.fill"), QSize(iconSize, iconSize),
                                         Theme::system(Theme::SystemColor::red, Theme::isDark(this)),
                                         devicePixelRatioF()));
}

void StockAlertEditorView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOverParent();
    // Ready to type over the threshold.
    m_thresholdField->setFocus();
    m_thresholdField->selectAll();
}

QSize StockAlertEditorView::sizeHint() const
{
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(sheetWidth) : layout()->totalSizeHint().height();
    return {sheetWidth, std::max(height, layout()->totalMinimumSize().height())};
}

void StockAlertEditorView::centreOverParent()
{
    resize(sizeHint());
    if (!isWindow())
        return;
    if (QWidget *anchor = parentWidget() ? parentWidget()->window() : nullptr)
        move(anchor->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

void StockAlertEditorView::paintEvent(QPaintEvent *)
{
    const bool dark = Theme::isDark(this);
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(QPen(Theme::label(Theme::Label::tertiary, dark), 1));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void StockAlertEditorView::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showIcon();
}
