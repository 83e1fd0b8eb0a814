#pragma once
// Where a tip area of a widget is on screen, and whether its window is the active one.

#include "BrevixUI/Pointer/TipHost.h"

#include <QRectF>

class DefaultsStore;
class QWidget;

namespace TipAnchors {

// `area` in the widget's coordinates; none unless the widget is shown in a window on a screen.
std::optional<TipHost::Anchor> of(const QWidget* widget, const QRectF& area);
bool inActiveWindow(const QWidget* widget);
// The text scale the store asks for, as the tips measure with it.
double textScale(const DefaultsStore& store);

}
