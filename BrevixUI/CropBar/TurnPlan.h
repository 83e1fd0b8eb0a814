// The turn panel's arithmetic: the four turn and flip buttons, the angle the panel shows while
// its own angles are on the way to the owner, and the straighten slider's geometry and key
// steps. Pure, so the widgets and the tests share it.
#pragma once

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixUI/CropStage/Authored.h"
#include "BrevixUI/RailControls/SliderKnob.h"

#include <QList>

#include <QString>

#include <optional>

enum class TurnButton { turnRight, turnLeft, flipHorizontally, flipVertically };

struct TurnButtonItem
{
    TurnButton button;
    QString name;   // tip and spoken name
    QString symbol;
};

namespace TurnPlan {

inline constexpr double panelWidth = 340;
inline constexpr double inset = 12;
inline constexpr double rowSpacing = 12;
inline constexpr double buttonSpacing = 6;
inline constexpr double dividerHeight = 24;
inline constexpr const char* dividerToken = "borderStrong"; // the panel's separator, as the bar's rules
inline constexpr double straightenSpacing = 8;
inline constexpr double readoutWidth = 44;
inline constexpr double textSize = 11; // "Straighten" and the readout
inline constexpr const char* probeTag = "crop.turnpanel";

const QList<TurnButtonItem>& buttons();
Orientation apply(TurnButton button, const Orientation& from);

// The readout's box at a text scale (1 at 100 %): 44 growing with its digits.
double readoutWidthAt(double factor);
// The panel's width when "Straighten" is `word` wide at the scale and `baseWord` at 100 %: 340,
// wider by as much as the word and the readout grew, so the slider keeps its length.
double panelWidthFor(double word, double baseWord, double factor);
// The divider between the turns and the flips beside buttons `buttonSide` high: 24 beside the
// 32-point buttons, growing as they do.
double dividerHeightFor(double buttonSide);

}

// The angles the panel has sent and the owner's angle, and what the panel shows from them.
class TurnAngles
{
public:
    explicit TurnAngles(double owner = 0) : m_owner(owner) {}

    // The newest angle sent and not yet echoed, else the owner's.
    double shown() const { return m_authored.pending().isEmpty() ? m_owner : m_authored.pending().last(); }
    // The angle to send for a new slider value: clamped, and none when it is what is shown
    // already. A sent angle is recorded as pending.
    std::optional<double> set(double angle);
    // The owner's angle changed (not called for the first one).
    void ownerChanged(double angle);
    const Authored<double>& authored() const { return m_authored; }

private:
    double m_owner;
    Authored<double> m_authored;
};

namespace StraightenSlider {

inline constexpr double height = 20;
// The knob is the one the rail's sliders draw.
inline constexpr double knobSide = SliderKnob::side;
inline constexpr double trackHeight = 2;
inline constexpr double tickWidth = 1;
inline constexpr double tickHeight = 8;
inline constexpr int keyRunMs = 900;
// The first angle outside the level band: where one step away from level lands.
inline constexpr double firstStepFromLevel = 0.3;
inline constexpr const char* exemption = "the word beside it names it, and the number shows its value";

// The slider's measures at the text size in use (`percent` as TextScale gives it): the knob, the
// track, the level tick and the height the slider takes grow as a glyph beside the words does,
// to whole points, so the knob stays a target of the words' size.
struct Measures
{
    double height = StraightenSlider::height;
    double knobSide = StraightenSlider::knobSide;
    double trackHeight = StraightenSlider::trackHeight;
    double tickWidth = StraightenSlider::tickWidth;
    double tickHeight = StraightenSlider::tickHeight;
};
Measures measuresAt(double percent);

// The knob's centre for an area `width` wide, with a knob `knob` across.
double knobCentre(double width, double value, double knob = knobSide);
// The angle under the pointer; 0 in an area no wider than the knob.
double angleAt(double x, double width, double knob = knobSide);
// Where a press at `x` holds the knob: its distance from the knob's centre when it lands on the
// knob (which then keeps its angle, and a drag moves it by the pointer's travel), else 0 (the
// knob jumps under the pointer).
double grabOffset(double x, double width, double value, double knob = knobSide);
// One key step (d = -1 or +1) or one accessible adjustment from `value`: a tenth of a degree,
// except that a step from level lands on the first angle outside the level band, since a tenth
// from level is still level and the keys could never straighten.
double stepped(double value, int direction);

}
