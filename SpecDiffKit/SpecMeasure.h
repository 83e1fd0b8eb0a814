// How the check writes a measure for a person. A measure may come from the contract, which can
// carry any JSON number, so every form is defined for numbers no integer can hold.
#pragma once

#include <QString>

namespace SpecMeasure {

// The measure as a whole number, truncated toward zero (120.7 is "120", -0.5 is "0"). A measure
// that is not finite or lies beyond the 64-bit integer range is written in its shortest decimal
// form ("1e+300", "inf") rather than cast.
QString whole(double value);

// The shortest decimal form that reads back as the same double, with ".0" on whole numbers
// written without an exponent: 44 is "44.0", 120.5 is "120.5", 1e300 is "1e+300".
QString shortest(double value);

}
