// Which controls the rail's Size group shows, top to bottom, and the space above each, for the
// batch (or its selected output) and for the one picture in view. Pure: no widgets, no model.
//
// Batch: the "Apply to all" row; the shape pills while one shape applies to all; then by shape
// (auto while apply-to-all is off): Auto the long-edge row and slider (and, while a limit is set
// and some pictures have an exact size of their own, which the limit does not reach, a line that
// says so), Custom the exact-size
// fields, a fixed shape its size as a hint; then, for any shape but Auto, the "Crop from the same
// spot" row and, while a crop start is set, its grid.
// Picture: the pills; the shape note while the picture owns its shape under one shape for all;
// then by the shape in effect: Custom the fields, a fixed shape its hint, Auto the long-edge row
// (marked when the long edge is the picture's own), the slider and, then too, the long-edge note.
#pragma once

#include "BrevixCore/Settings/SizeShape.h"

#include <QList>
#include <QString>

#include <optional>

enum class SizeSectionPart {
    applyToAll,
    shapePills,
    shapeNote,
    longEdgeRow,
    longEdgeSlider,
    longEdgeNote,
    exactSizeNote,
    customSize,
    sizeHint,
    cropStartRow,
    cropStartGrid,
};

struct SizeSectionElement
{
    SizeSectionPart part;
    int paddingAbove = 0;

    bool operator==(const SizeSectionElement&) const = default;
};

struct BatchSizeFacts
{
    bool appliesShapeToAll = true;
    SizeShape shape = SizeShape::automatic; // of the edited settings
    std::optional<QString> exactSizeLabel;  // "1080 × 1350 px"; none or empty shows no hint
    bool hasCropAnchor = false;
    bool limitsLongEdge = false;      // the edited settings' long edge is above 0
    int picturesKeepingExactSize = 0; // pictures sized to a box of their own, past the limit
};

struct PictureSizeFacts
{
    SizeShape shape = SizeShape::automatic; // in effect for the picture
    std::optional<QString> exactSizeLabel;
    bool ownsShape = false;
    bool batchAppliesShapeToAll = true;
    bool ownsLongEdge = false;
};

namespace SizeSectionPlan {

inline constexpr int sectionGap = 12; // above the pills, the shape's controls and the crop start
inline constexpr int gridGap = 8;     // above the crop-start grid

// The shape the batch controls follow: the edited shape while it applies to all, else auto.
SizeShape batchShape(const BatchSizeFacts& facts);
QList<SizeSectionElement> batch(const BatchSizeFacts& facts);
QList<SizeSectionElement> picture(const PictureSizeFacts& facts);
bool contains(const QList<SizeSectionElement>& elements, SizeSectionPart part);
// The line under the batch's long-edge slider for pictures whose own shape keeps its exact size.
QString exactSizeNote(int pictures);

}
