#pragma once
// The decoder the application uses: the picture file's own thumbnail at the tier's size (never
// the whole picture kept), in sRGB, with the user's edits when it comes from the source, as a
// premultiplied 32-bit image ready to draw.

#include "BrevixUI/Thumbnails/ThumbnailDecoder.h"

class PictureThumbnailDecoder final : public ThumbnailDecoder {
public:
    QImage decode(const ThumbnailRequest& request, const DecodeAdmission& admit) const override;
};
