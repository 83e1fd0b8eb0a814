// How the design-kit controls reach assistive technology: each painted control registers the
// QAccessibleInterface that gives its name, role, state, value and actions, under its class
// name, and one factory installed on first use hands them out. Main thread.
#pragma once

class QAccessibleInterface;
class QObject;

namespace ControlAccessibility {

using Maker = QAccessibleInterface* (*)(QObject* object);

// Registers `make` for objects whose class is exactly `className`; later calls for the same
// name change nothing.
void add(const char* className, Maker make);

// A maker for pure decoration: no role, invisible, so assistive technology passes it by.
QAccessibleInterface* hidden(QObject* object);

}
