/*
 * Exposes the block's plan to assistive technology as a grouping whose children are the plan's
 * accessible entries. Once installed, the factory answers Qt's request for a view with an
 * interface that makes child elements on demand and keeps them until it is destroyed. Children
 * hold only an index and look up name, value, role and rectangle in the view's current plan, so a
 * plan change needs no rebuilding here.
 */
#include "BrevixUI/Hero/HeroBlockAccessible.h"

#include "BrevixUI/Hero/HeroBlockView.h"
#include "DesignKit/Controls/WidgetPartAccessible.h"

#include <QAccessibleWidget>

namespace {

// One element of the block's plan, by its place in the list; it reads the plan afresh each time,
// so it follows the block's mode without being rebuilt.
class BlockElement : public WidgetPartAccessible
{
public:
    BlockElement(HeroBlockView* view, int index) : WidgetPartAccessible(view), m_index(index) {}

    // An element outlives a plan that shrinks: with two entries left, index 2 turns invalid, and
    // the checks below keep it from reading past the list.
    bool isValid() const override { return view() && m_index < view()->plan().accessible.size(); }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        if (t == QAccessible::Name)
            return element().name;
        if (t == QAccessible::Value)
            return element().value;
        return {};
    }
    QRect rect() const override
    {
        if (!isValid())
            return {};
        // Rounds outward to whole pixels, so an edge at 10.4 to 20.2 covers 10 to 21.
        const QRect local = element().rect.toAlignedRect();
        return QRect(view()->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (!isValid())
            return QAccessible::NoRole;
        return element().role == HeroBlock::AccessibleElement::Role::progressBar ? QAccessible::ProgressBar
                                                                                 : QAccessible::StaticText;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.invisible = !view() || !view()->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    const HeroBlock::AccessibleElement& element() const { return view()->plan().accessible.at(m_index); }

    HeroBlockView* view() const { return static_cast<HeroBlockView*>(owner()); }
    int m_index;
};

class BlockInterface : public QAccessibleWidget
{
public:
    explicit BlockInterface(HeroBlockView* view) : QAccessibleWidget(view, QAccessible::Grouping) {}
    ~BlockInterface() override
    {
        // Registration put the elements in Qt's accessibility cache, so they are removed through
        // their ids, which also deletes them.
        for (BlockElement* element : m_elements)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(element));
    }

    int childCount() const override { return int(view()->plan().accessible.size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // Fills the list in order, so position always equals the element's index: asking first for
        // child 2 makes 0, 1 and 2.
        while (m_elements.size() <= index) {
            m_elements.append(new BlockElement(view(), int(m_elements.size())));
            QAccessible::registerAccessibleInterface(m_elements.last());
        }
        return m_elements.at(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compares pointers only. An element kept from a longer plan gives -1, as does a stranger.
        const int index = int(m_elements.indexOf(static_cast<BlockElement*>(const_cast<QAccessibleInterface*>(child))));
        return index < childCount() ? index : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (child(i)->rect().contains(x, y))
                return child(i);
        return nullptr;
    }

private:
    HeroBlockView* view() const { return static_cast<HeroBlockView*>(widget()); }
    mutable QList<BlockElement*> m_elements;
};

}

QAccessibleInterface* HeroBlockAccessible::factory(const QString& className, QObject* object)
{
    // Null lets Qt go on to other factories or a superclass name.
    if (className != QLatin1String("HeroBlockView"))
        return nullptr;
    auto* view = qobject_cast<HeroBlockView*>(object);
    return view ? new BlockInterface(view) : nullptr;
}

void HeroBlockAccessible::install()
{
    // The static's initialiser runs once, so repeated calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(&HeroBlockAccessible::factory);
        return true;
    }();
    (void)installed;
}
