#pragma once

// A measuring tool for tuning encoders: the lowest quality at which an encoder still meets an
// SSIM target, found by bisection. Nothing in the application's own road calls it.

#include "Platform/ImageIO/Picture.h"

#include <functional>
#include <optional>

namespace EncoderBench {

struct Point {
    double quality = 0;
    qint64 bytes = 0; // size of the encoded file
    double ssim = 0;
    bool operator==(const Point&) const = default;
};

// One encode at a quality: the file's size and the picture it decodes to. The function may
// throw; the error reaches the caller of search unchanged.
struct Encoded {
    qint64 bytes = 0;
    Picture decoded;
};
using Encode = std::function<Encoded(double quality)>;

// Bisects the quality over 0.1…1 for the given number of rounds. A round whose encode meets the
// target (SSIM of reference against the decoded picture at least `target`) lowers the upper bound
// and becomes the best when it is the first to meet it or strictly smaller than the best so far;
// otherwise the lower bound rises. None for 0 rounds, when no round met the target, or as soon as
// a round gives no score (the decoded picture is of another size or cannot be drawn).
std::optional<Point> search(int rounds, const Picture& reference, double target, const Encode& encode);

}
