/*
 * Tells which values a picture has of its own and lays them over the batch's settings. Whether an
 * optional holds a value decides this, not the value itself, so a quality of 0 still counts as
 * set. Changes are made on copies, and neither the picture's settings nor the batch's are altered.
 * A new field needs a place in allFields and a branch in isSet, clearing and applied.
 */
#include "BrevixCore/Settings/PictureSettings.h"

#include "BrevixCore/Settings/CompressionSettings.h"

#include <algorithm>

bool PictureSettings::isEmpty() const
{
    // Goes by allFields, so a field absent from that list would not keep the picture from counting
    // as empty.
    return std::none_of(allFields.begin(), allFields.end(), [this](Field field) { return isSet(field); });
}

bool PictureSettings::isSet(Field field) const
{
    switch (field) {
    case Field::format:
        return format.has_value();
    case Field::quality:
        return quality.has_value();
    case Field::targetBytes:
        return targetBytes.has_value();
    case Field::maxLongEdge:
        return maxLongEdge.has_value();
    case Field::effort:
        return effort.has_value();
    case Field::watermark:
        return watermark.has_value();
    }
    return false;
}

PictureSettings PictureSettings::clearing(Field field) const
{
    PictureSettings copy = *this;
    switch (field) {
    case Field::format:
        copy.format.reset();
        break;
    case Field::quality:
        copy.quality.reset();
        break;
    case Field::targetBytes:
        copy.targetBytes.reset();
        break;
    case Field::maxLongEdge:
        copy.maxLongEdge.reset();
        break;
    case Field::effort:
        copy.effort.reset();
        break;
    case Field::watermark:
        copy.watermark.reset();
        break;
    }
    return copy;
}

CompressionSettings PictureSettings::applied(const CompressionSettings& settings) const
{
    CompressionSettings result = settings;
    if (format)
        result.format = *format;
    if (quality)
        result.quality = *quality;
    if (targetBytes)
        result.targetBytes = *targetBytes;
    if (maxLongEdge)
        result.maxLongEdge = *maxLongEdge;
    if (effort)
        result.effort = *effort;
    // The outer optional says whether the picture chose at all; the inner one is copied as it is,
    // so `noMark` overwrites the batch's mark with none.
    if (watermark)
        result.watermark = watermark->watermark();
    return result;
}
