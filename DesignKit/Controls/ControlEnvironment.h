// A control follows its design environment: `apply` runs now and after every real change of the
// widget's theme, scheme or density (it sets fonts and palettes of stock parts), then the control
// asks for a new layout and a repaint. The watcher lives as long as the widget.
#pragma once

#include "DesignKit/Environment/EnvironmentValues.h"

#include <functional>

class QWidget;

namespace ControlEnvironment {

void follow(QWidget* control, std::function<void(const EnvironmentValues&)> apply = {});

}
