// Contrast between two hex colours by the Web Content Accessibility Guidelines 2: from 1 (none)
// to 21 (black on white). Works on the palettes' hex strings so a control can choose its ink
// before anything is drawn. Alpha is ignored: a translucent colour is measured as if opaque.
// Pure functions; any thread.
#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>

namespace WCAG {

inline constexpr double aaText = 4.5;  // least ratio for normal text
inline constexpr double aaLarge = 3.0; // least ratio for large text

// The guidelines' relative luminance, from 0 (black) to 1 (white); none when the text is not a
// colour.
std::optional<double> luminance(QStringView colour);
// (lighter + 0.05) / (darker + 0.05); none when either text is not a colour (Color::hex's grammar).
std::optional<double> contrast(QStringView a, QStringView b);
// False when the ratio is absent.
bool passesAA(QStringView a, QStringView b, bool large);
// "#FFFFFF" or "#0B0B0C", whichever reads better on the background; white on a tie and on a
// background that is not a colour.
QString bestOn(QStringView background);

// The least of 50 even mixes of `toward` into `ground` whose contrast with `ground` reaches
// `ratio`: the quietest rule or edge that still shows on it. `toward` itself when none does.
QColor quietestReaching(const QColor& ground, const QColor& toward, double ratio);

}
