#pragma once

// The user's own quarter turns and mirroring of a picture, on top of the orientation the file
// itself records (the decoder applies that one). Mirroring happens before the turns. Turning
// the pixels is the pipeline's job; this is the value the batch item, the previews and the
// pipeline share.

#include <QHashFunctions>
#include <QSize>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct Orientation
{
    int turns = 0;         // clockwise quarter turns, 0…3
    bool mirrored = false; // left to right, before turning

    Orientation() = default;
    // Keeps the turns modulo 4 by their two low bits, so -1 becomes 3.
    Orientation(int turns, bool mirrored) : turns(turns & 3), mirrored(mirrored) {}

    static Orientation upright() { return {}; }

    bool isIdentity() const { return turns == 0 && !mirrored; }
    // An odd number of turns swaps width and height.
    bool swapsSides() const { return (turns & 1) != 0; }

    Orientation turnedRight() const { return {turns + 1, mirrored}; }
    Orientation turnedLeft() const { return {turns - 1, mirrored}; }
    // Both flip the picture as it is shown on screen, whatever its turns.
    Orientation flippedHorizontally() const { return {-turns, !mirrored}; }
    Orientation flippedVertically() const { return {2 - turns, !mirrored}; }

    // The size of a width × height picture as shown.
    QSize size(int width, int height) const { return swapsSides() ? QSize(height, width) : QSize(width, height); }

    bool operator==(const Orientation&) const = default;

    // {"turns", "mirrored"}; both keys are required when reading, and the turns are kept
    // modulo 4 like the constructor does.
    nlohmann::json toJson() const;
    static std::optional<Orientation> fromJson(const nlohmann::json& value);
};

inline size_t qHash(const Orientation& orientation, size_t seed = 0)
{
    return qHashMulti(seed, orientation.turns, orientation.mirrored);
}
