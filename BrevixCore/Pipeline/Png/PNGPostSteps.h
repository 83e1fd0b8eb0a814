#pragma once

// What follows the platform encoder for a PNG output: the palette rewrite when asked for, then
// recompression, keeping whichever file is smallest and never one larger than the platform's.

#include "BrevixCore/Settings/EncoderEffort.h"
#include "Platform/ImageIO/Picture.h"

#include <QByteArray>

namespace PNGPostSteps {

// The output file for `picture`, given `platformPNG`, the file the platform encoder wrote for it.
// Every failure along the way falls back to the better file so far; the platform file itself
// comes back byte for byte when nothing beats it.
QByteArray smallest(const Picture& picture, const QByteArray& platformPNG, bool reduceColours, EncoderEffort effort);

}
