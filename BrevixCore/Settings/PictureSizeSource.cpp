#include "BrevixCore/Settings/PictureSize.h"

// Until the image layer reads files, no file's size is known; callers already treat none as an
// unreadable file. The image layer replaces this body with its own property read.
std::optional<PictureSize::StoredFacts> PictureSize::readStoredFacts(const QString& path)
{
    Q_UNUSED(path);
    return std::nullopt;
}
