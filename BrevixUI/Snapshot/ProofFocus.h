// A proof of a control holding the keyboard, as Tab leaves it: the scene's view is shown (on the
// run's offscreen screen), its window made active and the keyboard put in the control, so that
// the control draws its focus ring; the run then draws the view as any other. Main thread.
#pragma once

#include "BrevixUI/Snapshot/ProofScene.h"

#include <functional>

class QWidget;

namespace Snapshotter {

// The control of a built view that takes the keyboard; none fails the scene.
using KeyboardTarget = std::function<QWidget*(QWidget& view)>;

// `scene` with the keyboard in the control `target` finds once the view is built.
Scene withKeyboardIn(Scene scene, KeyboardTarget target);
// The first widget of type T in `view` whose accessible name is `name`.
template <typename T>
KeyboardTarget named(const QString& name)
{
    return [name](QWidget& view) -> QWidget* {
        for (T* widget : view.findChildren<T*>())
            if (widget->accessibleName() == name)
                return widget;
        return nullptr;
    };
}

}
