#pragma once
// Counts the paint events of the widgets it is installed on.

#include <QEvent>
#include <QObject>
#include <QWidget>

#include <initializer_list>

struct PaintCount : QObject
{
    int paints = 0;

    PaintCount() = default;
    explicit PaintCount(std::initializer_list<QWidget*> widgets)
    {
        for (QWidget* widget : widgets)
            widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};
