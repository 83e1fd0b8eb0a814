// The application's own layer over the design tokens: the "brevix" palette (forma plus six
// tokens), the accent chosen from the preferences or nearest the desktop's accent colour, the
// Save button's gradient per accent and state, inks for drawing over pictures, the hero figure's
// and a few other type sizes, and the layout constants. Every window builds its Theme here.
#pragma once

#include "DesignKit/Look/UIFont.h"
#include "DesignKit/Theme/Theme.h"
#include "DesignKit/Tokens/TokenTypes.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QSet>

#include <optional>

class DefaultsStore;

namespace BrevixTokens {

// Forma's tables with "photoMat", "controlRest", "rowLift", "onMedia", "onSemantic" and
// "fieldSurface" added: 40 tokens per scheme. Built once.
const Tokens::Palette& palette();
inline constexpr const char* liftKey = "rowLift";

// The tick of a checked box and the mark of a picked tile. The desktop has no system green, so
// this is a fixed one.
QColor controlOn();
// The desktop's success green: switches that are on, the preset editor's check boxes and its
// Save button share this one value.
QColor successGreen();
QColor onMediaGo();      // small green chips drawn over pictures
QColor onMediaChipInk(); // dark ink on those chips and on white plates over pictures
QColor onMediaDanger();  // danger ink over pictures, whatever the scheme: "danger" of dark

// Inks for text and marks over pictures, the same in both schemes.
namespace OnMediaInk {
QColor loud();
QColor body();
QColor eyebrow();
QColor dim();
}

// The large saving figure.
namespace Hero {
inline constexpr double size = 72;
inline constexpr double lineHeight = 76;
inline constexpr double tracking = -1.2;
UIFont font();      // 72, semibold, equal-width digits
UIFont smallFont(); // title1's 28, semibold, equal-width digits
}

namespace TypeLocal {
inline constexpr double overlineSize = 11;
inline constexpr double overlineTracking = 0.6;
UIFont overline(); // 11, semibold
inline constexpr double footnoteStrongSize = 13;
UIFont footnoteStrong(); // 13, medium
}

namespace Metrics {
inline constexpr double toolbarHeight = 52;
inline constexpr double heroStripHeight = 108;
inline constexpr double railWidth = 300;
// A width of the rail's family at a text scale in per cent: `base` up to 100 %, then 1.2 more for
// every per cent above (120 more at 200 %), so that buttons' titles and rows' names stay whole;
// the scale is held to 100...200.
int grownWidthAt(double base, double percent);
// The rail's column: 300 grown so (420 at 200 %).
int railWidthAt(double percent);
inline constexpr double railControlHeight = 32;
inline constexpr double fieldHeight = 30;
inline constexpr double railSegmentTrackHeight = 34;
inline constexpr double railSegmentItemHeight = 30;
inline constexpr double railSegmentPadding = 2;
inline constexpr double primaryActionHeight = 44;
inline constexpr double railFootHeight = 108;
inline constexpr double sliderHugsItsRow = 0;
}

inline constexpr bool glassIsAMaterialNotAColour = true;

struct SaveGradient
{
    QString end;
    QString endHover;
    QString endPressed;

    bool operator==(const SaveGradient&) const = default;
};

enum class ButtonState { rest, hover, pressed };

// Accent name -> the gradient's end colours.
const QHash<QString, SaveGradient>& saveGradients();
// Unit points of the filled shape (from its top-left corner); both lie partly outside it.
inline constexpr QPointF saveGradientStart{0.0123, -0.2721};
inline constexpr QPointF saveGradientEnd{0.9877, 1.2721};

// The accent's fill for the state (pink when unreadable), then the gradient's end for the
// state; a missing or unreadable end repeats the fill, so the gradient is flat.
QList<QColor> saveGradientStops(const Tokens::Accent& accent, ButtonState state);

// The surfaces quiet text may take "text3" on; on any other it takes "text2".
const QSet<QString>& surfacesText3MayLandOn();
QColor dimInk(const Theme& theme, const QString& surface, bool dark);

// The accent nearest a colour by plain sRGB distance, ties to the earlier accent of
// Tokens::allAccents(); blue for a colour that is invalid.
const Tokens::Accent& accentFrom(const QColor& colour);

// The desktop's accent (blue when it offers none) when `useSystem`, else the accent named
// exactly so, else blue. Main thread.
Tokens::Accent chosenAccent(bool useSystem, const QString& named, std::optional<QColor> systemAccent);

// The application's theme: its palette with the given accent or, without one, the accent the
// preferences "useSystemAccent" and "accent" choose. Main thread.
Theme theme(const std::optional<Tokens::Accent>& accent, const DefaultsStore& store,
            std::optional<QColor> systemAccent);

// A token of the application's palette with the blue accent.
QColor color(const QString& token, bool dark);

}
