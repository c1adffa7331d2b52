/*
 * Gives KestrionLabel an accessibility interface that reads as static text, the way a QLabel
 * reads. install() hands the factory on, and the factory wraps only a KestrionLabel in
 * LabelInterface. That interface names the label by its text, marks it read only and offers a text
 * interface whose content comes from readableText().
 */
#include "KestrionLabelAccessible.h"

#include "KestrionLabel.h"

#include "ui/PaintedElementAccessible.h"
#include "ui/ReadOnlyAccessibleText.h"

#include <QAccessibleWidget>
#include <QFontMetrics>

namespace kestrionlabelaccessible {

namespace {

class LabelInterface final : public QAccessibleWidget, public ReadOnlyAccessibleText
{
public:
    explicit LabelInterface(KestrionLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // Only the text interface is added; every other interface type falls back to the widget's
        // own.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text kind) const override
    {
        // A name set on the label wins; without one, the label's own text serves as its name.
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

    // Read as the whole text, without selections or a caret.
    QString readableText() const override { return label()->text(); }

private:
    KestrionLabel *label() const { return static_cast<KestrionLabel *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // The exact class name must match; for any other object the factory returns null, so other
    // factories or Qt's defaults handle it.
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
