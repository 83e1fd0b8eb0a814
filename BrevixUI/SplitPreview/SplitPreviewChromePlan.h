#pragma once
// What the split preview's chrome shows, as plain code: the bar (crop button, divider, and the
// compare toggle, the measure button or the spinner), the view switch and the one-line notice,
// and where each stands in the area the chrome is given. Everything follows from whether the
// original and the result can be shown and from the chrome's flags; nothing is kept.
//
// Docked, the bar sits centred in its slot and there is never a switch or a notice. Floating,
// the bar lies at the bottom centre, the switch 16 pt in from the bottom trailing corner, and
// the notice at the bottom centre, lifted 52 pt over the bar when the bar has a crop button.

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace SplitPreviewChrome {

enum class Second { none, compareToggle, measureButton, spinner };

struct Inputs
{
    bool originalReadable = true;
    bool resultReady = false; // the result picture is at hand
    bool comparing = false;
    bool measuring = false;
    bool alreadyOptimal = false;
    bool failed = false;
    bool offersCrop = false;    // a crop action is given
    bool croppable = true;      // the picture has something to crop (it was read)
    bool offersMeasure = false; // a measure action is given
    bool docked = false;
    bool showsBar = true;

    bool operator==(const Inputs&) const = default;
};

struct Plan
{
    bool bar = false;
    bool cropButton = false;
    bool divider = false;
    Second second = Second::none;
    bool viewSwitch = false;
    std::optional<QString> notice;
    bool noticeLifted = false; // 52 pt above the bottom: a crop action is given

    bool operator==(const Plan&) const = default;
};

// The result and the original are both at hand.
bool pairReady(const Inputs& in);
// A measure button makes sense: no pair, not already measuring what is compared, a picture
// that can still get smaller and has not failed, and somewhere to send the request.
bool canMeasure(const Inputs& in);
Plan plan(const Inputs& in);

inline constexpr double controlSide = 32;
inline constexpr double barPadding = 4;
inline constexpr double barSpacing = 6;
inline constexpr double switchInset = 16;
inline constexpr double noticeLift = 52;
inline constexpr double noticePadX = 12;
inline constexpr double noticePadY = 8;

inline const QString alreadySmallest = QStringLiteral("Already at its smallest. Nothing to compare.");
inline const QString measuringText = QStringLiteral("Measuring the saving\u2026");

// The bar's frame in the area: centred when docked, at the bottom centre when floating.
QRectF barFrame(QSizeF area, QSizeF bar, bool docked);
// The view switch's frame: flush with the bottom, 16 pt in from the trailing edge.
QRectF switchFrame(QSizeF area, QSizeF control);
// The notice's frame: at the bottom centre, on the bottom edge or lifted by 52 pt.
QRectF noticeFrame(QSizeF area, QSizeF notice, bool lifted);

}
