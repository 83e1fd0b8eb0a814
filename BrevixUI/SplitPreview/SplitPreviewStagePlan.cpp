/*
 * Decides what the stage draws from the inputs alone, leaving early once no further layer can
 * apply.
 */
#include "BrevixUI/SplitPreview/SplitPreviewStagePlan.h"

namespace SplitPreviewStage {

Plan plan(const Inputs& in)
{
    Plan p;
    if (!in.originalReadable) {
        p.failureNotice = true;
        return p;
    }
    p.base = true;
    if (!in.hasResult || !in.comparing)
        return p;
    const bool tags = in.showsTags && in.showsOverlays;
    switch (in.segment) {
    case ViewSegment::before:
        p.compare = Compare::before;
        break;
    // The base picture already serves this segment, so no compare layer is set.
    case ViewSegment::after:
        break;
    case ViewSegment::split:
        p.compare = Compare::split;
        p.tagsOnCanvas = tags;
        return p;
    }
    // Reached only by the before and after segments; split has returned with its tags on the
    // canvas.
    if (tags)
        p.tag = (in.segment == ViewSegment::before ? QStringLiteral("Original") : QStringLiteral("Compressed")).toUpper();
    return p;
}

}
