// A stock horizontal slider over the owner's double that a double-click sends home. The knob
// moves over whole positions (SliderSnap) and every move writes the value through the owner's
// binding, while dragging too; after each write the knob is put where the owner's value is, so
// a value the owner snaps puts the knob onto its step. A left press on the groove brings the knob
// under the pointer; a press on the knob holds it where it is (its value untouched) and a drag
// from there moves it by the pointer's travel. The scroll wheel passes over it to what holds it, as
// over every picker of the application (WheelPassesPickers).
//
// The knob, the groove and the slider's height grow with the text size, live, as a glyph beside
// the words does (TextScale::glyphSideAt), so the slider stays a target of its row's size; the
// pointer's arithmetic is the grown knob's.
//
// The arrow keys step the value on its readout's grid and the Page keys ten steps, each written
// exactly, so Right then Left gives back the very value the slider had (the stock slider keeps
// whole positions, and the way back through them missed 0.75 by a hair); Home and End go to the
// ends. The grid is the owner's: a step of the slider's own values (setKeyGrid) or steps in the
// owner's own terms (setKeySteps, for a slider whose position is not its value). Without either,
// the keys move the knob by a hundredth of the track and the Page keys a tenth. A value off the
// grid (from a preset, a file or a typed field) stays as it is until a key or the pointer moves it.
//
// Editing reports bracket tracked presses only: onEditingChanged(true) at a press,
// onEditingChanged(false) at its release (or when the slider hides mid-drag), never for keys or
// the home action. A double-click's second click runs the home action instead of tracking: with a
// home value, the value held inside the range is written unless it is already the value, after
// the alignment tap when "trackpadFeedback" is on. An owner whose binding rounds what it writes
// gives an exact home instead, which stores the home value itself, as it was. A third click
// tracks like a first one.
//
// The owner says when its value or range changed (valueDidChange, setRange). Assistive
// technology reads a slider named by its accessible name with the value spokenValue() gives.
// Main thread.
#pragma once

#include "BrevixUI/SettingsRail/RailBinding.h"

#include <QSlider>

#include <functional>
#include <optional>

class DefaultsStore;

class HomingSlider : public QSlider {
    Q_OBJECT

public:
    using EditingChanged = std::function<void(bool)>;

    HomingSlider(RailBinding<double> value, double lower, double upper, std::optional<double> resetsTo,
                 EditingChanged onEditingChanged, DefaultsStore& store, QWidget* parent = nullptr);

    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    void setRange(double lower, double upper);
    std::optional<double> resetsTo() const { return m_resetsTo; }
    void setResetsTo(std::optional<double> home) { m_resetsTo = home; }
    // The home in the owner's own terms, for a binding whose writes round (a long edge held on a
    // 10 px grid would turn 2048 px into 2050 px): `isThere` says whether the owner's value is
    // home, `go` stores the home value exactly. Set, it takes the place of resetsTo.
    struct ExactHome
    {
        std::function<bool()> isThere;
        std::function<void()> go;
    };
    void setExactHome(ExactHome home) { m_exactHome = std::move(home); }
    void setOnEditingChanged(EditingChanged report) { m_onEditingChanged = std::move(report); }

    // How many steps a Page key moves.
    static constexpr int pageSteps = 10;
    // The keys in the owner's terms: `by(steps)` moves the owner's value that many steps of its
    // readout's grid, up for a positive count, exactly.
    using KeySteps = std::function<void(int steps)>;
    void setKeySteps(KeySteps by) { m_keySteps = std::move(by); }
    // The keys on a grid of the slider's own values, `step` apart (SliderSnap::keyed).
    void setKeyGrid(double step);

    // The owner's value; puts the knob on it when it is elsewhere.
    double currentValue() const;
    void valueDidChange();
    // Writes through the owner's binding, as a move of the knob does.
    void write(double value);

    // The double-click's home action.
    void goHome();

    virtual QString spokenValue() const;

    // The percentage in use over the slider's store, and the knob's side at it.
    double textPercent() const { return m_textPercent; }
    double knobSide() const;

protected:
    // The step the knob's whole positions resolve (each value a step reaches is a position of its
    // own); without a key grid the keys move by it too, and without a step by the track's fractions.
    void setPositionStep(std::optional<double> step);
    // The slider's fixed height at 100 %; it grows with the text as the knob does.
    void setBaseHeight(double height);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void moved(int position);
    void keyed(int action);
    void placeKnob();
    void endTracking();
    void followTextSize();
    // The knob's centre along the slider, as the style places and draws it.
    double knobCentre() const;
    // `event` moved by the distance the press kept from the knob's centre.
    void forwardHeld(QMouseEvent* event);

    RailBinding<double> m_value;
    double m_lower;
    double m_upper;
    std::optional<double> m_resetsTo;
    ExactHome m_exactHome;
    KeySteps m_keySteps;
    EditingChanged m_onEditingChanged;
    DefaultsStore& m_store;
    std::optional<double> m_positionStep;
    int m_positions = 1;
    bool m_tracking = false;
    bool m_placing = false;
    double m_textPercent = 100;
    std::optional<double> m_baseHeight;
    // While a press on the knob drags it: how far right of the knob's centre it landed.
    std::optional<double> m_grab;
};
