#pragma once
// The library behind HEIC and HEIF pictures (libheif, with libde265, x265, aom and dav1d), loaded on first use (OnDemandLibrary.h).
#include <QString>

#include <optional>

namespace HeifLibrary {

// None once the library is loaded; else the sentence a picture that needs it fails with. Ask it
// before the library's first function is called.
std::optional<QString> missing();

} // namespace HeifLibrary
