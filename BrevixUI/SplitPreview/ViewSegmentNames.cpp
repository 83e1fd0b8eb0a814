/*
 * Translates segments to their stored and shown texts and back; rawValue() holds the stored
 * spellings, and fromRaw() searches through it rather than keeping a second list.
 */
#include "BrevixUI/SplitPreview/ViewSegmentNames.h"

namespace ViewSegments {

QString rawValue(ViewSegment segment)
{
    switch (segment) {
    case ViewSegment::before:
        return QStringLiteral("before");
    case ViewSegment::after:
        return QStringLiteral("after");
    case ViewSegment::split:
        return QStringLiteral("split");
    }
    // Reached for a value that matches none of the cases above.
    return QString();
}

QString word(ViewSegment segment)
{
    switch (segment) {
    case ViewSegment::before:
        return QStringLiteral("Before");
    case ViewSegment::after:
        return QStringLiteral("After");
    case ViewSegment::split:
        return QStringLiteral("Split");
    }
    return QString();
}

std::optional<ViewSegment> fromRaw(const QString& raw)
{
    for (const ViewSegment segment : allCases) {
        if (rawValue(segment) == raw)
            return segment;
    }
    return std::nullopt;
}

}
