/*
 * Exposes the choices a widget draws itself as separate buttons to assistive tools. add registers
 * makeGroup for a class name, makeGroup wraps a widget that is a ChoiceGroup in a GroupAccessible,
 * and that creates a ChoiceAccessible for an index when first asked for it. Names, rectangles and
 * states are not stored here but read from the widget's ChoiceGroup at each query, so they follow
 * its current state.
 */
#include "BrevixUI/SettingsRail/ChoiceGroup.h"

#include "DesignKit/Controls/ControlAccessibility.h"
#include "DesignKit/Controls/WidgetPartAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QWidget>

namespace {

// Null when the widget is not a ChoiceGroup; makeGroup and isValid rely on that answer.
ChoiceGroup* groupOf(QWidget* widget)
{
    return dynamic_cast<ChoiceGroup*>(widget);
}

// One choice: a button that lives as long as its group's interface.
class ChoiceAccessible : public WidgetPartAccessible, public QAccessibleActionInterface {
public:
    ChoiceAccessible(QWidget* control, int index) : WidgetPartAccessible(control), m_index(index) {}

    // Checked anew at each use, because an interface can outlast its choice: when a group goes
    // from five choices to three, those for indexes 3 and 4 stay registered but turn invalid.
    bool isValid() const override
    {
        const ChoiceGroup* group = owner() ? groupOf(owner()) : nullptr;
        return group && m_index < group->choiceCount();
    }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? groupOf(owner())->choiceName(m_index) : QString();
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = groupOf(owner())->choiceRect(m_index);
        // Only the corner needs mapping to the screen; the size stays as it is.
        return QRect(owner()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        const ChoiceGroup* group = groupOf(owner());
        s.checkable = true;
        s.checked = group->choiceSelected(m_index);
        s.selectable = true;
        s.selected = s.checked;
        s.focusable = true;
        // A choice is no widget and has no focus of its own, so it counts as focused only while
        // the widget has the focus and the group names this index.
        s.focused = owner()->hasFocus() && group->focusedChoice() == m_index;
        s.disabled = !owner()->isEnabled();
        s.invisible = !owner()->isVisible();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast is needed before the pointer becomes void: the action interface is a second
        // base class, and its address can differ from that of this object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + (isValid() ? groupOf(owner())->choiceActions(m_index) : QStringList());
    }
    void doAction(const QString& action) override
    {
        // Requests come from outside at any time, so a choice that has gone or a disabled widget
        // ignores them.
        if (!isValid() || !owner()->isEnabled())
            return;
        if (action == pressAction())
            groupOf(owner())->pressChoice(m_index);
        else
            groupOf(owner())->doChoiceAction(m_index, action);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    int m_index;
};

class GroupAccessible : public QAccessibleWidget {
public:
    explicit GroupAccessible(QWidget* control) : QAccessibleWidget(control, QAccessible::Grouping) {}
    ~GroupAccessible() override
    {
        // Registered interfaces stay in Qt's cache until deleted by id, so the group removes the
        // ones it made.
        for (QAccessible::Id id : std::as_const(m_children))
            QAccessible::deleteAccessibleInterface(id);
    }

    ChoiceGroup* group() const { return groupOf(widget()); }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return group()->groupLabel();
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return group()->choiceCount(); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Hands back the interface made earlier, so a client meets the same object and id for an
        // index each time.
        auto found = m_children.constFind(index);
        if (found != m_children.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* made = new ChoiceAccessible(widget(), index);
        // Registering gives Qt ownership; only the id is kept, and the pointer is looked up from
        // it when needed.
        m_children.insert(index, QAccessible::registerAccessibleInterface(made));
        return made;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Searches only the children made so far; an interface this group did not create gives -1.
        for (auto it = m_children.constBegin(); it != m_children.constEnd(); ++it)
            if (QAccessible::accessibleInterface(it.value()) == child)
                return it.key();
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = widget()->mapFromGlobal(QPoint(x, y));
        // Choice rectangles are in the widget's coordinates, hence the mapped point. Where two
        // overlap, the lower index wins.
        for (int i = 0; i < childCount(); ++i)
            if (group()->choiceRect(i).contains(local))
                return child(i);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override
    {
        // A negative index stands for no focused choice, whether the widget lacks the focus or the
        // group reports none.
        const int focused = widget()->hasFocus() ? group()->focusedChoice() : -1;
        return focused >= 0 ? child(focused) : nullptr;
    }

private:
    mutable QHash<int, QAccessible::Id> m_children;
};

QAccessibleInterface* makeGroup(QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // The check here is what lets GroupAccessible use group() without testing it for null.
    return widget && groupOf(widget) ? new GroupAccessible(widget) : nullptr;
}

}

namespace ChoiceGroupAccessible {

void add(const char* className)
{
    ControlAccessibility::add(className, makeGroup);
}

}
