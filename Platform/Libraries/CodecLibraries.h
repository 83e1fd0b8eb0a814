#pragma once
// The libraries behind the rarer formats, loaded on first use (OnDemandLibrary.h): libheif for
// HEIC and HEIF (with libde265, x265, aom and dav1d), libavif for AVIF (with aom, dav1d, SVT-AV1,
// rav1e and libgav1), libtiff for TIFF (with LERC and JBIG), giflib for GIF and libwebp with its
// demuxer and muxer for WebP.
#include <QString>

#include <optional>

// Each: none once the library is loaded; else the sentence a picture that needs it fails with.
// Ask it before the library's first function is called.
namespace HeifLibrary {
std::optional<QString> missing();
}
namespace AvifLibrary {
std::optional<QString> missing();
}
namespace TiffLibrary {
std::optional<QString> missing();
}
namespace GifLibrary {
std::optional<QString> missing();
}
// libwebp, libwebpdemux and libwebpmux, which come together.
namespace WebpLibrary {
std::optional<QString> missing();
}
