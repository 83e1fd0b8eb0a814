#pragma once

// How a picture is framed in a box: the point the crop centres on, whether the box is filled
// (cutting a region of its proportions) or the whole picture fitted inside it, and a zoom.
// The crop arithmetic here is what the pipeline, the engine and the crop editor share.

#include "BrevixCore/Json/StoredNames.h"

#include <QHashFunctions>
#include <QRectF>
#include <QSize>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// Nine named crop positions: the batch's default crop position.
enum class CropAnchor { topLeft, topCentre, topRight, left, centre, right, bottomLeft, bottomCentre, bottomRight };

template<>
struct StoredNames<CropAnchor>
{
    static constexpr std::array table{
        std::pair{CropAnchor::topLeft, std::string_view("topLeft")},
        std::pair{CropAnchor::topCentre, std::string_view("topCentre")},
        std::pair{CropAnchor::topRight, std::string_view("topRight")},
        std::pair{CropAnchor::left, std::string_view("left")},
        std::pair{CropAnchor::centre, std::string_view("centre")},
        std::pair{CropAnchor::right, std::string_view("right")},
        std::pair{CropAnchor::bottomLeft, std::string_view("bottomLeft")},
        std::pair{CropAnchor::bottomCentre, std::string_view("bottomCentre")},
        std::pair{CropAnchor::bottomRight, std::string_view("bottomRight")},
    };
};

QString title(CropAnchor anchor);
// The anchor's point as fractions of the picture, from the top-left corner (0, 0.5 or 1).
double anchorX(CropAnchor anchor);
double anchorY(CropAnchor anchor);

struct CropChoice
{
    enum class Fit { fill, fit };

    // Fractions of the picture's width and height from its top-left corner.
    double anchorX = 0.5;
    double anchorY = 0.5;
    Fit fit = Fit::fill;
    // The crop region relative to the largest region of the box's proportions; below 1 zooms in.
    double scale = 1.0;

    static constexpr double minimumScale = 0.05;

    // The default crop choice: centred, filling, unzoomed.
    static CropChoice centred() { return {}; }
    // A crop choice from loose values: anchors held within [0, 1] (a NaN anchor centres), the
    // scale within [0.05, 1] (a NaN scale becomes 0.05).
    static CropChoice clamped(double anchorX, double anchorY, Fit fit, double scale);
    // The anchor's point, filling, unzoomed.
    static CropChoice at(CropAnchor anchor);

    bool isDefault() const;

    // The crop region in the picture's pixel coordinates (origin top left), unrounded; `fit` is
    // ignored. Empty when any size is below 1. A decoded scale above 1 gives a region larger
    // than the picture whose near edge is negative: users intersect it with the picture.
    QRectF rect(int width, int height, int targetWidth, int targetHeight) const;
    // The pixel size of the finished picture for the box: never larger than the box, never an
    // enlargement, never 0 on a side. The box unchanged when any size is below 1.
    QSize cropSize(int width, int height, int targetWidth, int targetHeight) const;

    // The choice a job uses when the batch has a default crop position: the batch anchor moves
    // only a picture nobody has framed (a default choice); any other choice keeps its own.
    CropChoice withBatchAnchor(std::optional<CropAnchor> batchAnchor) const;

    bool operator==(const CropChoice&) const = default;

    // All four keys are written and all four are required when reading. Reading takes the
    // values as stored and clamps nothing; the arithmetic above copes with any of them.
    nlohmann::json toJson() const;
    static std::optional<CropChoice> fromJson(const nlohmann::json& value);
};

template<>
struct StoredNames<CropChoice::Fit>
{
    static constexpr std::array table{
        std::pair{CropChoice::Fit::fill, std::string_view("fill")},
        std::pair{CropChoice::Fit::fit, std::string_view("fit")},
    };
};

QString title(CropChoice::Fit fit);

inline size_t qHash(const CropChoice& choice, size_t seed = 0)
{
    return qHashMulti(seed, choice.anchorX, choice.anchorY, int(choice.fit), choice.scale);
}
