#pragma once
// What turns a request into a picture, off the main thread. The real one reads picture files; tests
// give the cache one of their own.

#include "BrevixUI/Thumbnails/ThumbnailRequest.h"

#include <QImage>

#include <functional>

// Called once by a decoder with the bytes the decoded source will take, as its header declares
// them, before it decodes; it returns when the pool lets the decode go ahead. May block.
using DecodeAdmission = std::function<void(qint64 declaredBytes)>;

class ThumbnailDecoder {
public:
    virtual ~ThumbnailDecoder() = default;
    // The picture, premultiplied 32-bit in sRGB, or a null image when none can be made. Called
    // from worker threads, several at once.
    virtual QImage decode(const ThumbnailRequest& request, const DecodeAdmission& admit) const = 0;
};
