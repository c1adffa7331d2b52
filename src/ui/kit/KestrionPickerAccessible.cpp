/*
 * Presents the picker row's pop-up and the pull-down button to assistive technology as controls
 * that choose a value. install() registers one factory, which matches the exact class name and
 * wraps the widget in PickerInterface or PullDownInterface. Both interfaces keep the widget's
 * accessible name as the name, report the current choice as the Value text, add a text interface
 * fed by readableText(), and answer the show-menu and press actions by opening the widget's list.
 * PickerInterface also exposes the combo box's list view as its single child, so readers can walk
 * the choices while the pop-up is open.
 */
#include "KestrionPickerAccessible.h"

#include "KestrionPickerPopUp.h"
#include "KestrionPullDownButton.h"

#include "ui/ReadOnlyAccessibleText.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>

namespace kestrionpickeraccessible {

namespace {

/// The pop-up of a picker row: a combo box named by its title, its value the current choice.
class PickerInterface final : public QAccessibleWidget, public ReadOnlyAccessibleText
{
public:
    explicit PickerInterface(QComboBox *picker)
        : QAccessibleWidget(picker, QAccessible::ComboBox)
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
        // The Value is the current choice. The Name falls through to the widget's accessible name,
        // which KestrionPickerRow sets to the row's title.
        if (kind == QAccessible::Value)
            return readableText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.expandable = true;
        state.hasPopup = true;
        // The combo box is expanded exactly while its list view is shown, that is, while the
        // pop-up is open.
        state.expanded = picker()->view()->isVisible();
        return state;
    }

    // The list of choices, as Qt's combo box gives it, for readers that walk it while open.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        // Index 0 is the combo box's view and any other index gives null; indexOfChild mirrors
        // this with -1 for anything but that view.
        return index == 0 ? QAccessible::queryAccessibleInterface(picker()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == picker()->view() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QStringList actionNames() const override
    {
        // The two opening actions come first, ahead of the actions the widget already offers.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            // Either action opens the pop-up, but only when the picker is enabled; a disabled
            // picker ignores them instead of passing them on to the base class.
            if (picker()->isEnabled())
                picker()->showPopup();
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QString readableText() const override { return picker()->currentText(); }

private:
    QComboBox *picker() const { return static_cast<QComboBox *>(widget()); }
};

/// A button whose label is the current choice of its menu: named by the row's title, its
/// label read as its value.
class PullDownInterface final : public QAccessibleWidget, public ReadOnlyAccessibleText
{
public:
    explicit PullDownInterface(KestrionPullDownButton *button)
        : QAccessibleWidget(button, QAccessible::ButtonMenu)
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
        const QString label = button()->text();
        // A name set on the button wins; without one, the button's label is its name.
        if (kind == QAccessible::Name && button()->accessibleName().isEmpty())
            return label;
        if (kind == QAccessible::Value)
            return readableText();
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The button has a pop-up only while a menu is attached, and counts as expanded while it
        // is held down.
        state.hasPopup = button()->menu() != nullptr;
        state.expanded = button()->isDown();
        return state;
    }

    QStringList actionNames() const override
    {
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (button()->isEnabled()) {
                // With a menu the action opens it; without one it clicks the button like a plain
                // button.
                if (button()->menu())
                    button()->showMenu();
                else
                    button()->click();
            }
            return;
        }
        QAccessibleWidget::doAction(name);
    }

    QString readableText() const override
    {
        // A button that shows its title only has no choice to tell.
        return button()->text() != button()->accessibleName() ? button()->text() : QString();
    }

private:
    KestrionPullDownButton *button() const { return static_cast<KestrionPullDownButton *>(widget()); }
};

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    if (className == QLatin1String(KestrionPullDownButton::staticMetaObject.className()))
        return new PullDownInterface(static_cast<KestrionPullDownButton *>(object));
    // The pop-up is wrapped as the QComboBox it derives from, so the interface uses only QComboBox
    // calls.
    if (className == QLatin1String(KestrionPickerPopUp::staticMetaObject.className()))
        return new PickerInterface(static_cast<QComboBox *>(object));
    return nullptr;
}

} // namespace

void install()
{
    // A function-local static is initialised only once, so the factory is installed a single time
    // however many pickers and buttons call install().
    static const bool installed = [] {
        QAccessible::installFactory(factory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace kestrionpickeraccessible
