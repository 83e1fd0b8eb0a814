#pragma once
// What the split preview stage draws, back to front: the dark mat always; then either the
// failure notice (the original cannot be read) or the base picture; over it, only while a result
// exists and the comparison is on, the compare layer of the chosen segment; frontmost the tag of
// a single-version segment.

#include "BrevixUI/AppModel/ViewSegment.h"

#include <QString>

#include <optional>

namespace SplitPreviewStage {

enum class Compare { none, before, split };

struct Plan
{
    bool failureNotice = false;
    bool base = false;
    Compare compare = Compare::none;
    std::optional<QString> tag; // "ORIGINAL" or "COMPRESSED"
    bool tagsOnCanvas = false;  // the split canvas shows its own two tags

    bool operator==(const Plan&) const = default;
};

struct Inputs
{
    bool originalReadable = false;
    bool hasResult = false;
    bool comparing = false;
    ViewSegment segment = ViewSegment::split;
    bool showsTags = true;
    bool showsOverlays = true;
};

Plan plan(const Inputs& in);

inline const QString failureText = QStringLiteral("This file couldn\u2019t be opened.");

}
