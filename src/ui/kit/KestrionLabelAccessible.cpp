#include "KestrionLabelAccessible.h"

#include "KestrionLabel.h"

#include "ui/PaintedElementAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace kestrionlabelaccessible {

namespace {

class LabelInterface final : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit LabelInterface(KestrionLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Name && label()->accessibleName().isEmpty())
            return label()->text();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    // The text interface: the whole text, read only, without selections or a caret.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        return label()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(label()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    KestrionLabel *label() const { return static_cast<KestrionLabel *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(KestrionLabel::staticMetaObject.className()))
        return new LabelInterface(static_cast<KestrionLabel *>(object));
    return nullptr;
}

} // namespace

void install()
{
    paintedelements::installFactoryOnce(factory);
}

} // namespace kestrionlabelaccessible
