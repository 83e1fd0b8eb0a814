#pragma once
// A part of a painted widget that assistive technology reads as an element of its own (a tile, a
// line of a summary, one choice of a group): it has no object and no children of its own, lives
// in the widget's window and has the widget's interface as its parent. Subclasses say whether it
// is still valid, and give its texts, place, role and state, reading the widget each time.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class WidgetPartAccessible : public QAccessibleInterface
{
public:
    explicit WidgetPartAccessible(QWidget* owner) : m_owner(owner) {}

    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_owner ? m_owner->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(m_owner.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    void setText(QAccessible::Text, const QString&) override {}

protected:
    // The widget, or null once it is gone.
    QWidget* owner() const { return m_owner.data(); }

private:
    QPointer<QWidget> m_owner;
};
