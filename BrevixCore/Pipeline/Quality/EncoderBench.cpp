/*
 * Bisects encoder quality against an SSIM target, encoding and scoring once per round, which
 * assumes that the score rises with quality.
 */
#include "BrevixCore/Pipeline/Quality/EncoderBench.h"

#include "BrevixCore/Pipeline/Quality/ImageQuality.h"

std::optional<EncoderBench::Point> EncoderBench::search(int rounds, const Picture& reference, double target,
                                                        const Encode& encode)
{
    double low = 0.1, high = 1.0;
    std::optional<Point> best;
    for (int round = 0; round < rounds; ++round) {
        // The first try is 0.55; meeting the target leads to 0.325, missing it to 0.775.
        const double mid = (low + high) / 2;
        const Encoded encoded = encode(mid);
        const std::optional<double> score = ImageQuality::ssim(reference, encoded.decoded);
        if (!score)
            return std::nullopt;
        if (*score >= target) {
            high = mid;
            if (!best || encoded.bytes < best->bytes)
                best = Point{mid, encoded.bytes, *score};
        } else {
            low = mid;
        }
    }
    return best;
}
