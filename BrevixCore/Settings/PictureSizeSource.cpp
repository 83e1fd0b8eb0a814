#include "BrevixCore/Settings/PictureSize.h"

#include "Platform/ImageIO/ImageSource.h"

// The size and orientation come from the decoder's look at the headers; the metadata (Exiv2) is
// not read for this, so asking the size of many files stays cheap.
std::optional<PictureSize::StoredFacts> PictureSize::readStoredFacts(const QString& path)
{
    const auto source = ImageSource::open(path);
    if (!source || source->count() < 1)
        return std::nullopt;
    StoredFacts facts;
    facts.pixelWidth = source->pixelWidth();
    facts.pixelHeight = source->pixelHeight();
    facts.orientation = source->orientation();
    return facts;
}
