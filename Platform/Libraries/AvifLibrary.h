#pragma once
// The library behind AVIF pictures (libavif, with aom, dav1d, SVT-AV1, rav1e and libgav1), loaded on first use (OnDemandLibrary.h).
#include <QString>

#include <optional>

namespace AvifLibrary {

// None once the library is loaded; else the sentence a picture that needs it fails with. Ask it
// before the library's first function is called.
std::optional<QString> missing();

} // namespace AvifLibrary
