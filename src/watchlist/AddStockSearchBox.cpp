/*
 * Builds the add-stock search field: a magnifier, a frameless transparent line edit, and a fixed
 * 16-pixel slot. The slot's stacked page is blank, the spinner or the clear button, as
 * setAccessory picks. The box paints its own rounded fill and outline. The event filter catches
 * the line edit's focus changes and repaints, so the outline's strength follows focus.
 */
#include "AddStockSearchBox.h"

#include "PlainSymbolButton.h"
#include "SymbolLabel.h"

#include "ui/kit/KestrionLabel.h"

#include "ui/ActivitySpinner.h"
#include "ui/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>

namespace {
constexpr int accessorySide = 16;
}

AddStockSearchBox::AddStockSearchBox(QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_accessory(new QStackedWidget(this))
    , m_spinner(new ActivitySpinner(accessorySide))
    , m_clearButton(new PlainSymbolButton(QStringLiteral("xmark.circle.fill"), 14))
{
    setFixedHeight(boxHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 0, 14, 0);
    layout->setSpacing(10);

    layout->addWidget(new SymbolLabel(QStringLiteral("magnifyingglass"), 15,
                                      [](bool dark) { return Theme::label(Theme::Label::secondary, dark); }));

    m_field->setFrame(false);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_field->setFont(Theme::font(15));
    m_field->setPlaceholderText(QStringLiteral("例如：贵州茅台、GZMT、600519"));
    m_field->setAccessibleName(QStringLiteral("搜索股票"));
    // Transparent, so the box painted behind the field shows through it.
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    m_field->installEventFilter(this);
    layout->addWidget(m_field, 1);

    m_clearButton->setToolTip(QStringLiteral("清除"));
    // Page 0 is the blank page that setAccessory falls back to when there is neither a search nor
    // text.
    auto *nothing = new QWidget;
    m_accessory->addWidget(nothing);
    m_accessory->addWidget(m_spinner);
    m_accessory->addWidget(m_clearButton);
    m_accessory->setFixedSize(accessorySide, accessorySide);
    layout->addWidget(m_accessory);
    // Starts on the blank page.
    setAccessory(false, false);
}

void AddStockSearchBox::setAccessory(bool searching, bool hasText)
{
    // Searching wins over text: the spinner shows even while the field has text.
    QWidget *shown = searching ? static_cast<QWidget *>(m_spinner)
        : hasText              ? static_cast<QWidget *>(m_clearButton)
                               : m_accessory->widget(0);
    m_accessory->setCurrentWidget(shown);
}

void AddStockSearchBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = Theme::isDark(this);
    // The half-pixel inset puts the 1-pixel outline on whole pixels instead of splitting it across
    // two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(
        QPen(Theme::withOpacity(Theme::system(Theme::SystemColor::blue, dark), m_field->hasFocus() ? 0.48 : 0.16), 1));
    painter.setBrush(Theme::material::addSheetFieldFill(dark));
    painter.drawRoundedRect(box, 10, 10);
}

bool AddStockSearchBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        update();
    // The filter never consumes the event, so the field still receives its own focus events.
    return QWidget::eventFilter(watched, event);
}
