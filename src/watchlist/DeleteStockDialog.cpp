/*
 * Builds the confirmation dialog shown before a stock is deleted: a title, a wrapped message and a
 * right-aligned row with the delete button, then the cancel button. Delete accepts and cancel
 * rejects. The width is fixed and the height is worked out from it whenever the message changes
 * and again when the dialog is shown. The delete button's text is set to the system red and set
 * again on each palette change.
 */
#include "DeleteStockDialog.h"

#include "ElidingButton.h"

#include "ui/kit/KestrionLabel.h"

#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int dialogWidth = 360;
}

// The labels and buttons are made in the initializer list, so every member pointer is valid before
// the layout code below uses it.
DeleteStockDialog::DeleteStockDialog(const QString &message, const QString &deleteTitle, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_title(
          new KestrionLabel(QStringLiteral("删除股票"), Theme::font(Theme::TextStyle::headline), Theme::Label::primary))
    , m_message(new KestrionLabel(message, Theme::font(Theme::TextStyle::body), Theme::Label::secondary))
    , m_delete(new ElidingButton(deleteTitle, buttonTextInset))
    , m_cancel(new ElidingButton(QStringLiteral("取消"), buttonTextInset))
{
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_message->setObjectName(QStringLiteral("messageLabel"));
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    setObjectName(QStringLiteral("deleteStockDialog"));
    setWindowTitle(QStringLiteral("删除股票"));
    setWindowModality(Qt::WindowModal);
    setFixedWidth(dialogWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::metrics::sheetMargins);
    layout->setSpacing(Theme::metrics::sheetTextSpacing);
    layout->addWidget(m_title);
    m_message->setWordWrap(true);
    layout->addWidget(m_message);
    layout->addSpacing(Theme::metrics::sheetButtonGap);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(Theme::metrics::sheetButtonGap);
    // The leading stretch pushes both buttons to the right edge.
    buttons->addStretch(1);
    for (QPushButton *button : {m_delete, m_cancel}) {
        // No button answers Return on its own; Escape cancels.
        button->setAutoDefault(false);
        button->setDefault(false);
        button->setFont(Theme::font(Theme::TextStyle::body));
        buttons->addWidget(button);
    }
    // A long name is cut in the delete button; "取消" always shows whole beside it.
    m_cancel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addLayout(buttons);
    // Colours first, then the height, so the dialog starts out the right size for its first
    // message.
    applyButtonColors();
    fitHeight();

    connect(m_delete, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DeleteStockDialog::setMessage(const QString &message)
{
    m_message->setText(message);
    fitHeight();
}

void DeleteStockDialog::fitHeight()
{
    // The message wraps within the fixed width: the height follows from that width, not from
    // the width the unwrapped text would like.
    layout()->activate();
    setFixedHeight(layout()->totalHeightForWidth(dialogWidth));
}

void DeleteStockDialog::applyButtonColors()
{
    QPalette palette = m_delete->palette();
    const QColor red = Theme::system(Theme::SystemColor::red, Theme::isDark(this));
    // Leaves the button's palette alone when it already carries this red.
    if (palette.color(QPalette::ButtonText) == red)
        return;
    palette.setColor(QPalette::ButtonText, red);
    m_delete->setPalette(palette);
}

void DeleteStockDialog::changeEvent(QEvent *event)
{
    // A palette change can come with a switch of appearance, so the red is chosen again for the
    // new one.
    if (event->type() == QEvent::PaletteChange)
        applyButtonColors();
    QDialog::changeEvent(event);
}

void DeleteStockDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool dark = Theme::isDark(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(Theme::label(Theme::Label::quaternary, dark));
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void DeleteStockDialog::showEvent(QShowEvent *event)
{
    // The height is settled first, so the centring below uses the dialog's final size.
    fitHeight();
    if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        move(host->geometry().center() - rect().center());
    QDialog::showEvent(event);
}
