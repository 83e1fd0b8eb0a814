// The texts beside the watermark editor's value sliders. They only display: rounding is half away
// from zero and the stored value keeps its full precision. A negative angle takes the minus sign
// (U+2212), never a hyphen or a signed zero; the spacing factor takes the times sign (U+00D7).
// Pure.
#pragma once

#include <QString>

namespace ValueTexts {

// A share as a whole percentage: 0.185 "19%".
QString percentText(double share);
// A share to the nearest half percent: 0.04 "4%", 0.035 "3.5%", 0.0025 "0.5%".
QString halfPercentText(double share);
// Whole degrees: −30 "−30°", −0.4 "0°", −0.5 "−1°".
QString degreeText(double degrees);
// A factor to the nearest quarter: 2 "2×", 2.5 "2.5×", 2.25 "2.25×".
QString timesText(double factor);

}
