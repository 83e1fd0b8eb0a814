// The widgets of a view's plan elements, matched by each element's stable id: an element that
// stays keeps its widget (updated in place, so focus, selection and scroll positions survive),
// a new one gets a new widget, and the widget of an element that left the plan goes.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

template <typename Id, typename Widget>
class KeyedWidgets {
public:
    // Brings the widgets in line with `elements`. `idOf(element)` gives the id, `make(element)`
    // a new widget (parented by the caller), `update(widget, element)` writes the element into
    // its widget, old or new. A repeated id keeps its first element. Gives the widgets in plan
    // order, for the caller's layout.
    template <typename Elements, typename IdOf, typename Make, typename Update>
    QList<Widget*> reconcile(const Elements& elements, IdOf idOf, Make make, Update update)
    {
        QHash<Id, QPointer<Widget>> kept;
        QList<Widget*> ordered;
        for (const auto& element : elements) {
            Id id = idOf(element);
            if (kept.contains(id))
                continue;
            QPointer<Widget> widget = m_widgets.take(id);
            if (!widget)
                widget = make(element);
            update(*widget, element);
            kept.insert(std::move(id), widget);
            ordered.append(widget);
        }
        for (const QPointer<Widget>& gone : std::as_const(m_widgets))
            if (gone) {
                gone->hide();
                gone->deleteLater(); // it may be the sender of the signal that led here
            }
        m_widgets = std::move(kept);
        return ordered;
    }

    Widget* widget(const Id& id) const { return m_widgets.value(id); }
    qsizetype size() const { return m_widgets.size(); }

private:
    QHash<Id, QPointer<Widget>> m_widgets;
};
