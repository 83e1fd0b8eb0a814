// Build numbers and versions as the update feed writes them: dotted decimal numbers ("58",
// "1.10.2"), compared number by number as integers, so "1.10" is above "1.9" and "1.2" equals
// "1.2.0". Anything else (letters, empty parts, a number too long to hold) is not a version.
#pragma once

#include <QString>

#include <optional>

namespace UpdateVersion {

// -1, 0 or 1 as `a` is below, equal to or above `b`; none when either is not a dotted number.
std::optional<int> compare(const QString& a, const QString& b);

bool isValid(const QString& version);

}
