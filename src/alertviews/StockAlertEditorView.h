#pragma once

#include "alerts/StockAlertRule.h"
#include "marketdata/records/Stock.h"
#include "marketdata/records/StockQuote.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>

struct AlertStoreOutcome;
class CoalescedCall;
class GroupedFormBox;
class KestrionLabel;
class QComboBox;
class QLabel;
class QLineEdit;
class MessageAlert;
class QPushButton;
class StockAlertStore;
class WatchlistStore;

/// The sheet that creates a rule for one stock, or edits an existing rule: condition, threshold
/// and the stock's current value, saved through the alert store. Window-modal over its parent
/// window and centred on it; Escape cancels and Return saves.
///
/// It closes itself with Rejected when its stock leaves the watchlist or its rule is deleted,
/// and with Accepted only after the store has taken the rule. When the store could not write the
/// rule to disk, the sheet first says so and closes once the user has read it. A save keeps
/// running when the sheet closes or is destroyed meanwhile, and then touches nothing of it.
class StockAlertEditorView final : public QDialog
{
    Q_OBJECT

public:
    /// Without a rule the sheet creates one. The stock's latest quote is read from `store`.
    StockAlertEditorView(WatchlistStore &store, StockAlertStore &alerts, const Stock &stock,
                         const std::optional<StockAlertRule> &rule, QWidget *parent = nullptr);
    ~StockAlertEditorView() override;

    QUuid stockID() const { return m_stock.id; }
    /// The id of the edited rule; none while creating.
    std::optional<QUuid> ruleID() const;

    StockAlertCondition condition() const { return m_condition; }
    QString thresholdText() const;
    /// A save has been started; after a refusal the user edits again.
    bool isSaving() const { return m_saveState != SaveState::editing; }
    /// The message of the alert "无法保存提醒" while it is shown.
    std::optional<QString> errorMessage() const;

    /// Parses the threshold and hands it to the store; the save button's action.
    void saveRule();

    /// Closes the sheet once; later calls do nothing.
    void done(int result) override;

    /// 430 wide, as tall as its content.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    enum class SaveState {
        /// The user edits; 保存 starts a save.
        editing,
        /// The store is at work; the save button reads "保存中…".
        saving,
        /// The store holds the rule but could not write it to disk; the sheet tells why and
        /// closes when that is acknowledged.
        stored,
    };

    /// Awaits the store's save and has the sheet follow it while the sheet is open.
    static QCoro::Task<void> runSave(QPointer<StockAlertEditorView> view, QCoro::Task<void> save);
    void finishSave(const AlertStoreOutcome &outcome);

    std::optional<StockQuote> currentQuote() const;
    bool stockIsWatched() const;
    bool ruleIsStored() const;
    /// Closes the sheet as cancelled when its stock or its rule has gone.
    void closeIfSubjectLeft();
    void selectCondition(int index);
    void setSaveState(SaveState state);
    void showError(const QString &message);
    void updateTexts();
    void showIcon();
    void centreOverParent();

    QPointer<WatchlistStore> m_store;
    QPointer<StockAlertStore> m_alerts;
    Stock m_stock;
    std::optional<StockAlertRule> m_rule;
    StockAlertCondition m_condition;
    SaveState m_saveState = SaveState::editing;
    bool m_dismissed = false;

    QLabel *m_icon;
    KestrionLabel *m_title;
    KestrionLabel *m_subtitle;
    GroupedFormBox *m_form;
    QComboBox *m_conditionPicker;
    KestrionLabel *m_thresholdTitle;
    QLineEdit *m_thresholdField;
    KestrionLabel *m_currentValue;
    KestrionLabel *m_footnote;
    QPushButton *m_cancelButton;
    QPushButton *m_saveButton;
    CoalescedCall *m_updateLater;
    QPointer<MessageAlert> m_errorAlert;
};
