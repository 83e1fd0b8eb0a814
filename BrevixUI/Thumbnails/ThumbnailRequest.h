#pragma once
// One decode as the cache asks for it: the file, the size, and the user's edits to apply when the
// file is the picture's source (a result file already carries them).

#include "BrevixCore/Pipeline/Orientation.h"
#include "BrevixCore/Settings/CropChoice.h"

#include <QSize>
#include <QString>

#include <optional>

struct ThumbnailRequest {
    QString path;
    int maxPixel = 0;
    bool appliesEdits = false;
    Orientation orientation;
    double straighten = 0; // degrees
    CropChoice crop;
    // The pixel box the crop is framed for; none frames to the picture's own proportions.
    std::optional<QSize> box;

    bool operator==(const ThumbnailRequest&) const = default;
};
