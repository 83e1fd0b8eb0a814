// The turn panel: turn right, turn left, a divider, flip horizontally and vertically; then
// "Straighten", the slider and the angle's readout. It changes nothing itself: turns and angles
// go to the owner, and the owner's values come back through setOrientation and setStraighten.
// While its own angles are on the way it shows the newest of them. 340 wide at 100 %: its
// buttons, words and readout grow with the text size, and the panel with them, live. Main thread.
#pragma once

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixUI/CropBar/TurnPlan.h"

#include <QWidget>

#include <functional>

class DefaultsStore;
class PanelText;
class StraightenSliderView;

class TurnPanelView : public QWidget {
    Q_OBJECT

public:
    struct Hooks
    {
        std::function<void(Orientation)> onTurn;
        std::function<void(double)> onStraighten;
        std::function<void(bool)> onGesture; // optional
    };

    TurnPanelView(Orientation orientation, double straighten, Hooks hooks, DefaultsStore& store,
                  QWidget* parent = nullptr);

    // The panel's width at the text size in use over `store`.
    static int widthAt(const DefaultsStore& store);

    void setOrientation(Orientation orientation) { m_orientation = orientation; }
    // The owner's angle; settles the pending ones.
    void setStraighten(double angle);
    void press(TurnButton button);
    void setAngle(double angle);
    double shownAngle() const { return m_angles.shown(); }
    const TurnAngles& angles() const { return m_angles; }
    StraightenSliderView* slider() const { return m_slider; }
    // The keyboard goes to the first button (the panel opened from the keyboard).
    void takeKeyboard();
    QString readout() const;

private:
    void refresh();
    // The measures that follow the text size: the panel's width, the readout's, the divider's.
    void applyTextScale();

    Orientation m_orientation;
    TurnAngles m_angles;
    Hooks m_hooks;
    QWidget* m_first = nullptr;
    DefaultsStore& m_store;
    QWidget* m_divider = nullptr;
    StraightenSliderView* m_slider = nullptr;
    PanelText* m_readout = nullptr;
};
