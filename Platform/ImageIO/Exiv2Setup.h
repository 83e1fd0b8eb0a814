#pragma once
// Exiv2 set up once per process, and the one lock its XMP side needs.
//
// Exiv2 0.27 serialises every call into its XMP toolkit itself and guards its namespace registry
// with a reader-writer lock, with two gaps: setting the toolkit up is not thread-safe (so it happens
// here, once, before any other Exiv2 call), and XmpParser::encode walks the namespace registry
// without that lock while a decode that meets an unknown namespace adds to it. So an XMP encode
// and an XMP decode (including reading a file's metadata, which decodes its XMP) never overlap:
// both hold xmpLock(). The lock covers only those calls, which take well under a millisecond,
// never a picture's pixels.

#include <mutex>

namespace Exiv2Setup {
// Mutes Exiv2's log and starts its XMP toolkit with xmpLock() for namespace registration. Cheap
// after the first call; every user of Exiv2 calls it first.
void ensure();
// Held around XmpParser::encode, XmpParser::decode and Image::readMetadata. Recursive, because
// Exiv2 takes it again through the toolkit's lock function inside an encode.
std::recursive_mutex& xmpLock();
}
