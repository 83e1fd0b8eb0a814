#pragma once
// The drop invitation of an empty window, as geometry and end states. Its content is a centred
// column, 8 apart: the application's icon (64 x 64, when there is one), the title "Drop images to
// compress" (40 semibold, "text1"), the formats line (15, "text3"), then a row, 6 apart, of the
// "Choose files…" button (15 medium, the accent's ink) and the paste hint (11, "text3"). The
// column keeps 48 from every edge. Text sizes follow the text scale; the icon and the spacings
// do not.
//
// While a drag hovers, the content makes room for the drop animation: with tiles or breath
// everything fades out; with fan the icon and title stay and slide down 34 while the rest fades.
// The icon and title move in 0.2 s, the rest in 0.12 s, both easing out. Pure.

#include "BrevixUI/Preferences/DropMotion.h"
#include "DesignKit/Controls/TextBlock.h"
#include "DesignKit/Look/UIFont.h"

#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

struct DropTargetLook
{
    double iconTitleOpacity = 1;
    double iconTitleOffset = 0; // downwards
    double restOpacity = 1;     // the formats line and the button row

    bool operator==(const DropTargetLook&) const = default;
};

struct DropTargetPlan
{
    static constexpr double padding = 48;
    static constexpr double columnSpacing = 8;
    static constexpr double rowSpacing = 6;
    static constexpr double iconSide = 64;
    static constexpr double fanSlide = 34;
    static constexpr int iconTitleMs = 200;
    static constexpr int restMs = 120;

    static inline const QString title = QStringLiteral("Drop images to compress");
    static inline const QString formats = QStringLiteral("JPEG · PNG · HEIC · WebP · AVIF · JXL, or a folder");
    static inline const QString chooseFiles = QStringLiteral("Choose files…");
    static inline const QString pasteHint = QStringLiteral("or press Ctrl+V to paste");

    UIFont titleFont{40};
    UIFont formatsFont{15};
    UIFont buttonFont{15};
    UIFont hintFont{11};

    std::optional<QRectF> icon;
    QRectF titleRect;   // the title's lines
    QRectF formatsRect; // the formats' lines
    TextBlock titleLines;   // drawn at titleRect's top left, each line centred in it
    TextBlock formatsLines; // the same at formatsRect's
    QRectF buttonRect;
    QRectF hintRect;
    // The column with its padding, its texts broken to the area's width: the least the view needs
    // at that width.
    QSizeF fittingSize;
};

// The end state for a drag over the stage (or none).
DropTargetLook dropTargetLook(bool isTargeted, DropMotion motion);

// Laid out in `area`, the column centred; `textScalePercent` as the text scale gives it.
DropTargetPlan planDropTarget(QSizeF area, bool hasIcon, double textScalePercent);
