// The shared frame of the stage builders, which build views that in the application only exist
// deep inside the main window (the split preview, the crop stage and bar, the hero above the
// deck, a failed tile) alone, with every value and action fixed, so a scene can render them:
// the common values, constant bindings whose writes go nowhere, actions that are present but do
// nothing (as opposed to absent ones, an empty function), and the two ways pairs are stacked.
// Each view's own builders land with that view. Main thread.
#pragma once

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Preview/PreviewZoom.h"

#include <QImage>

#include <functional>
#include <memory>

class QWidget;

namespace Snapshotter {

// Fit, last scale 1, no offset.
PreviewZoom fitZoom();
// No quarter turns, not mirrored.
Orientation identityOrientation();

// A value a view reads and may write: in a proof it reads the constant and its writes go nowhere.
template<class T>
struct ConstantBinding
{
    T value;
    std::function<T()> get() const
    {
        return [v = value] { return v; };
    }
    std::function<void(const T&)> set() const
    {
        return [](const T&) {};
    }
};

// An action that is present (the view shows its control) and does nothing.
template<class... Args>
std::function<void(Args...)> doNothing()
{
    return [](Args...) {};
}

// `over` drawn over `under`, both filling the stack (the chrome over the stage, a fail block
// over its picture).
std::unique_ptr<QWidget> layered(std::unique_ptr<QWidget> under, std::unique_ptr<QWidget> over);
// `top` above `bottom`, no gap (the hero photo above the deck); each keeps its own height policy.
std::unique_ptr<QWidget> stackedVertically(std::unique_ptr<QWidget> top, std::unique_ptr<QWidget> bottom);
// A picture stretched to fill its frame whatever its proportions.
std::unique_ptr<QWidget> stretchedPicture(QImage picture);

}
