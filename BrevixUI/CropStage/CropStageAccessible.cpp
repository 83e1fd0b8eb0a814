/*
 * Gives the crop frame, which is painted and has no widget, a place in the accessibility tree. Qt
 * asks the factory for the stage's interface, and that interface makes a single child element when
 * first asked for it. The element keeps no crop state: it reads text and position from the view on
 * each call and passes actions back to it. The stage's interface must also remove the element,
 * which is registered with Qt separately.
 */
#include "BrevixUI/CropStage/CropStageAccessible.h"

#include "BrevixUI/CropStage/CropStageView.h"
#include "DesignKit/Controls/WidgetPartAccessible.h"

#include <QAccessibleWidget>

namespace {

// The action names are also the keys doAction compares with, so the list and the dispatch both
// take them from these functions.
QString moveLeft() { return QStringLiteral("Move Left"); }
QString moveRight() { return QStringLiteral("Move Right"); }
QString moveUp() { return QStringLiteral("Move Up"); }
QString moveDown() { return QStringLiteral("Move Down"); }

// The frame's element: a child without an object of its own.
class CropElement : public WidgetPartAccessible, public QAccessibleActionInterface
{
public:
    explicit CropElement(CropStageView* view) : WidgetPartAccessible(view) {}

    // An interface can be held after its widget has gone, so the methods that read the view check
    // for null first.
    bool isValid() const override { return view() != nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!view())
            return {};
        if (t == QAccessible::Name)
            return QStringLiteral("Crop");
        if (t == QAccessible::Value)
            return view()->accessibilityValue();
        return {};
    }
    QRect rect() const override
    {
        if (!view())
            return {};
        // Rounded outwards to whole pixels, then moved to screen coordinates, which
        // QAccessibleInterface::rect must return.
        const QRect local = view()->accessibilityRect().toAlignedRect();
        return QRect(view()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::Slider; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !view() || !view()->isVisible();
        return s;
    }
    // Only the action interface is offered. Despite the slider role there is no value interface;
    // the value is read through text().
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        return {moveLeft(), moveRight(), moveUp(), moveDown(), increaseAction(), decreaseAction()};
    }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override
    {
        if (!view())
            return;
        if (name == moveLeft())
            view()->nudge(-1, 0);
        else if (name == moveRight())
            view()->nudge(1, 0);
        else if (name == moveUp())
            view()->nudge(0, -1);
        else if (name == moveDown())
            view()->nudge(0, 1);
        else if (name == increaseAction())
            view()->stepScale(true);
        else if (name == decreaseAction())
            view()->stepScale(false);
        else
            return;
        // Built after the move, so that it carries the new value. An unknown name has returned
        // above and announces nothing.
        QAccessibleValueChangeEvent event(this, view()->accessibilityValue());
        QAccessible::updateAccessibility(&event);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // The cast holds because the constructor accepts nothing but a CropStageView.
    CropStageView* view() const { return static_cast<CropStageView*>(owner()); }
};

class StageInterface : public QAccessibleWidget
{
public:
    explicit StageInterface(CropStageView* view) : QAccessibleWidget(view, QAccessible::Grouping) {}
    ~StageInterface() override
    {
        // Qt's registry owns the element once it is registered, so it is removed by its id and not
        // with a plain delete.
        if (m_element)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(m_element));
    }

    int childCount() const override { return 1; }
    QAccessibleInterface* child(int index) const override { return index == 0 ? element() : nullptr; }
    int indexOfChild(const QAccessibleInterface* child) const override { return child == m_element ? 0 : -1; }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        return element()->rect().contains(x, y) ? element() : nullptr;
    }

private:
    // Made on first use and then kept, so that clients see the same child each time. Registering
    // gives it the id the destructor needs.
    CropElement* element() const
    {
        if (!m_element) {
            m_element = new CropElement(static_cast<CropStageView*>(widget()));
            QAccessible::registerAccessibleInterface(m_element);
        }
        return m_element;
    }
    // Mutable because the const queries, such as child() and childAt(), may be what creates it.
    mutable CropElement* m_element = nullptr;
};

}

QAccessibleInterface* CropStageAccessible::factory(const QString& className, QObject* object)
{
    // A null result lets Qt go on to other factories, so other classes keep their usual
    // interfaces.
    if (className != QLatin1String("CropStageView"))
        return nullptr;
    auto* view = qobject_cast<CropStageView*>(object);
    return view ? new StageInterface(view) : nullptr;
}

void CropStageAccessible::install()
{
    // A static local is initialised once, so repeated calls do not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(&CropStageAccessible::factory);
        return true;
    }();
    (void)installed;
}
