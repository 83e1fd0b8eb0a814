#pragma once
// The composition guide drawn in the crop frame, stored by its case name under the preference
// "cropOverlay" (default "thirds"), and the straight segments of each guide inside a rectangle.

#include <QLatin1String>
#include <QLineF>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

enum class CropOverlay { none, thirds, grid, fifths, diagonal, centre, triangle, goldenRatio };

namespace CropOverlays {

inline constexpr QLatin1String storageKey{"cropOverlay"};

QString rawValue(CropOverlay overlay);
// None for a text that names no guide.
std::optional<CropOverlay> fromRawValue(const QString& raw);
const QList<CropOverlay>& allCases();
QString title(CropOverlay overlay);
// The guide a stored text draws: thirds for a text that names none.
CropOverlay drawnFor(const QString& stored);

// The guide's segments in R, in drawing order; none for "none" and for a triangle in an empty
// rectangle.
QList<QLineF> segments(CropOverlay overlay, const QRectF& r);

}
