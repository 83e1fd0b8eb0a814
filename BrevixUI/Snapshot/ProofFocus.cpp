/*
 * Wraps a scene's build step so that the finished view comes back shown, with the chosen control
 * focused.
 */
#include "BrevixUI/Snapshot/ProofFocus.h"

#include "DesignKit/MainThread.h"

#include <QApplication>
#include <QWidget>

#include <stdexcept>

namespace Snapshotter {

namespace {

// The window is active once the platform has said so: a few turns of the event loop.
constexpr int activationTurns = 50;

}

Scene withKeyboardIn(Scene scene, KeyboardTarget target)
{
    // The old build step is moved into the lambda before the lambda takes its place, so the new
    // step can call the old one.
    scene.build = [build = std::move(scene.build), target = std::move(target)](SceneContext& context) {
        DesignKit::requireMainThread("Snapshotter::withKeyboardIn");
        std::unique_ptr<QWidget> view = build(context);
        if (!view)
            return view;
        QWidget* control = target(*view);
        if (!control)
            throw std::runtime_error("the control to hold the keyboard is not in the view");
        // The order matters: a widget reports focus only while its window is active, so the view
        // is shown, activated and waited for before the control gets the keyboard.
        view->show();
        view->activateWindow();
        for (int turn = 0; turn < activationTurns && !view->isActiveWindow(); ++turn)
            QCoreApplication::processEvents();
        control->setFocus(Qt::TabFocusReason);
        if (!control->hasFocus())
            throw std::runtime_error("the control did not take the keyboard");
        return view;
    };
    return scene;
}

}
