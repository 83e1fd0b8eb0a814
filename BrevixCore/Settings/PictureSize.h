#pragma once

// The pixel size of a picture file as it is seen upright.
//
// The facts come from the image layer (Platform/ImageIO) through readStoredFacts(), the one
// seam between the two: it is defined in PictureSizeSource.cpp, which the image layer fills in.
// Everything after the read (the checks and the quarter-turn swap) is here and pure.

#include <QSize>
#include <QString>

#include <optional>

class PictureSize
{
public:
    // What the image layer reports of the first picture in a file, as stored: its pixel width
    // and height and its orientation number (1-8), each absent when the file does not say.
    struct StoredFacts
    {
        std::optional<qint64> pixelWidth;
        std::optional<qint64> pixelHeight;
        std::optional<int> orientation;

        bool operator==(const StoredFacts&) const = default;
    };

    // The upright size of the picture at the path, or none when the file cannot be read, holds
    // no picture, or its width or height is missing or not positive.
    static std::optional<QSize> read(const QString& path);

    // The upright size from stored facts: none for a missing or non-positive side (or one
    // beyond int's range); width and height swapped for orientations 5 to 8, the ones that turn
    // the picture by a quarter.
    static std::optional<QSize> upright(const StoredFacts& facts);

    // The seam: opens the file (regular files only) and reports the facts of its first picture,
    // or none when it cannot be opened or holds no picture.
    static std::optional<StoredFacts> readStoredFacts(const QString& path);
};
