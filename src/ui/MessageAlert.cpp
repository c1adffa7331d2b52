/*
 * A fixed-width frameless dialog is built from two wrapping plain-text labels and one default
 * button, and its height is taken from the wrapped text. open() creates a self-deleting instance
 * and shows it window-modal without blocking. The message colour is reapplied on each palette
 * change. On every show the height is fitted again and the dialog is centred over its parent's
 * window.
 */
#include "MessageAlert.h"

#include "Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int alertWidth = 340;

QLabel *wrappingLabel(const QString &text, const QFont &font)
{
    auto *label = new QLabel(text);
    // Plain text format, so any markup in a title or message is shown as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(font);
    return label;
}
} // namespace

MessageAlert::MessageAlert(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , m_title(wrappingLabel(title, Theme::font(Theme::TextStyle::headline)))
    , m_message(wrappingLabel(message, Theme::font(Theme::TextStyle::body)))
    , m_ok(new QPushButton(QStringLiteral("好")))
{
    m_title->setObjectName(QStringLiteral("titleLabel"));
    m_ok->setObjectName(QStringLiteral("okButton"));
    setObjectName(QStringLiteral("messageAlert"));
    setWindowTitle(title);
    // Window-modal blocks only the parent's window, not the whole application.
    setWindowModality(Qt::WindowModal);
    setFixedWidth(alertWidth);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Theme::metrics::sheetMargins);
    layout->setSpacing(Theme::metrics::sheetTextSpacing);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addSpacing(Theme::metrics::sheetButtonGap);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_ok->setFont(Theme::font(Theme::TextStyle::body));
    m_ok->setMinimumSize(72, 28);
    // A click or Return accepts, while Escape goes through QDialog's reject, so the dialog's
    // result depends on how it was answered.
    m_ok->setDefault(true);
    buttons->addWidget(m_ok);
    layout->addLayout(buttons);
    applyMessageColor();
    fitHeight();

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
}

MessageAlert *MessageAlert::open(QWidget *parent, const QString &title, const QString &message)
{
    auto *alert = new MessageAlert(title, message, parent);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    // The qualification is needed because this class's static open hides QDialog::open.
    alert->QDialog::open();
    return alert;
}

QString MessageAlert::title() const
{
    return m_title->text();
}

QString MessageAlert::message() const
{
    return m_message->text();
}

void MessageAlert::applyMessageColor()
{
    // The message is secondary to the title, as in the program's other sheets.
    const QColor secondary = Theme::label(Theme::Label::secondary, Theme::isDark(this));
    QPalette palette = m_message->palette();
    // changeEvent calls this on every palette change of the dialog; the check avoids setting a
    // palette that already has the secondary colour.
    if (palette.color(QPalette::WindowText) == secondary)
        return;
    palette.setColor(QPalette::WindowText, secondary);
    m_message->setPalette(palette);
}

void MessageAlert::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange)
        applyMessageColor();
    QDialog::changeEvent(event);
}

void MessageAlert::fitHeight()
{
    // The texts wrap within the fixed width: the height follows from that width.
    layout()->activate();
    // The height includes the margins and spacing, so a message that wraps to one more line grows
    // the alert by that line's height.
    setFixedHeight(layout()->totalHeightForWidth(alertWidth));
}

void MessageAlert::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(Theme::label(Theme::Label::quaternary, Theme::isDark(this)));
    // The outline is inset by half a pixel so it is drawn within the window's edges.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void MessageAlert::showEvent(QShowEvent *event)
{
    // The height is fitted again here so that it matches the layout at the time of showing.
    fitHeight();
    // Without a parent the dialog is not moved.
    if (QWidget *host = parentWidget() ? parentWidget()->window() : nullptr)
        move(host->geometry().center() - rect().center());
    QDialog::showEvent(event);
}
