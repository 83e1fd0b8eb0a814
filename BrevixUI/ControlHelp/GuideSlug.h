// The anchor form of a guide section's title, also the ⓘ button's identifier: lower-cased, every
// character that is neither a letter nor a digit becomes "-", runs of "-" collapse to one and
// "-" is trimmed from both ends. "Size and crop" -> "size-and-crop", "Grid / list" -> "grid-list";
// punctuation alone gives "". Pure.
#pragma once

#include <QString>

namespace Guide {

QString slug(const QString& text);

}
