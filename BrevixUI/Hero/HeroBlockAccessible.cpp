#include "BrevixUI/Hero/HeroBlockAccessible.h"

#include "BrevixUI/Hero/HeroBlockView.h"

#include <QAccessibleWidget>
#include <QPointer>

namespace {

// One element of the block's plan, by its place in the list; it reads the plan afresh each time,
// so it follows the block's mode without being rebuilt.
class BlockElement : public QAccessibleInterface
{
public:
    BlockElement(HeroBlockView* view, int index) : m_view(view), m_index(index) {}

    bool isValid() const override { return m_view && m_index < m_view->plan().accessible.size(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_view.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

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
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = element().rect.toAlignedRect();
        return QRect(m_view->mapToGlobal(local.topLeft()), local.size());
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
        s.invisible = !m_view || !m_view->isVisible();
        s.readOnly = true;
        return s;
    }

private:
    const HeroBlock::AccessibleElement& element() const { return m_view->plan().accessible.at(m_index); }

    QPointer<HeroBlockView> m_view;
    int m_index;
};

class BlockInterface : public QAccessibleWidget
{
public:
    explicit BlockInterface(HeroBlockView* view) : QAccessibleWidget(view, QAccessible::Grouping) {}
    ~BlockInterface() override
    {
        for (BlockElement* element : m_elements)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(element));
    }

    int childCount() const override { return int(view()->plan().accessible.size()); }
    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        while (m_elements.size() <= index) {
            m_elements.append(new BlockElement(view(), int(m_elements.size())));
            QAccessible::registerAccessibleInterface(m_elements.last());
        }
        return m_elements.at(index);
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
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
    if (className != QLatin1String("HeroBlockView"))
        return nullptr;
    auto* view = qobject_cast<HeroBlockView*>(object);
    return view ? new BlockInterface(view) : nullptr;
}

void HeroBlockAccessible::install()
{
    static const bool installed = [] {
        QAccessible::installFactory(&HeroBlockAccessible::factory);
        return true;
    }();
    (void)installed;
}
