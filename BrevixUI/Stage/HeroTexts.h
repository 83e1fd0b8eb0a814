#pragma once
// The small texts of the hero lines: a saving ("−37%"), a signed saving that shows growth with
// "+" ("+12%"), the stand-in for a saving not known yet, and an output format's name.

#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixUI/AppModel/SignedPercent.h"

#include <QString>

namespace HeroTexts {

// "−" (U+2212) and the whole number: "−37%". Only for savings of 0 or more.
QString saving(int percent);
// U+2014: the saving of a working batch that has saved nothing yet.
QString notYet();
// "JPEG", "PNG", "WebP", "AVIF", "HEIC", "JXL".
QString formatName(OutputFormat format);

}
