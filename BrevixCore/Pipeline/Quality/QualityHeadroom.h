#pragma once

// Whether a compressed photo has quality to spare or is visibly softer than its source, found by
// encoding it at the neighbouring qualities of a fixed ladder and measuring each file's SSIM
// against the source. The answer becomes advice on the picture: "Softens at quality 60" with a
// quality that would hold, or "Looks the same at quality 50" with the quality that would do.
//
// Pure and thread-safe; every failure along the way (unreadable source, failed encode or decode,
// a comparison that would mean nothing) gives no answer rather than an error.

#include "BrevixCore/Input/Diagnosis.h"

#include <QString>

#include <array>
#include <functional>
#include <optional>

class CompressionSettings;

namespace QualityHeadroom {

namespace Threshold {
inline constexpr double looksTheSame = 0.97; // at or above: indistinguishable from the source
inline constexpr double softens = 0.93;      // below: visibly softer
}

// The qualities tried around the set one, ascending.
inline constexpr std::array<double, 6> ladder{0.4, 0.5, 0.6, 0.75, 0.85, 0.9};

struct Verdict {
    enum class Kind { softens, roomToSpare, wellJudged };
    Kind kind = Kind::wellJudged;
    double quality = 0;    // softens: the lowest higher quality that holds; roomToSpare: the lowest that still looks the same
    qint64 savingBytes = 0; // roomToSpare only: bytes saved against the file at the set quality

    static Verdict softens(double holdsAt) { return {Kind::softens, holdsAt, 0}; }
    static Verdict roomToSpare(double at, qint64 savingBytes) { return {Kind::roomToSpare, at, savingBytes}; }
    static Verdict wellJudged() { return {}; }
    bool operator==(const Verdict&) const = default;
};

struct Answer {
    double score = 0; // SSIM of the file at the set quality against the source
    Verdict verdict;
    bool operator==(const Answer&) const = default;
};

// One trial encode as the measure sees it: the file's size and its SSIM against the source.
struct Trial {
    qint64 bytes = 0;
    double ssim = 0;
};
// A trial at a quality, or none when its encode, decode or comparison failed.
using TrialAt = std::function<std::optional<Trial>(double quality)>;

// The ladder walk for a picture set to `quality`: the baseline trial at that quality (none gives
// no answer), then, below 0.93, the higher ladder points until one reaches 0.97; at 0.97 or
// above, the lower ladder points until one reaches 0.97, which is advised only when it saves at
// least 1 byte and 5 % of the baseline. Failing ladder points are skipped.
std::optional<Answer> judge(double quality, const TrialAt& trial);

// The advice for an answer on a picture set to `quality`: verdict win with "Softens at quality "
// and the set quality out of 100 (a warning) or "Looks the same at quality " and the advised one,
// each with the remedy setQuality of the advised quality; none for wellJudged.
std::optional<Diagnosis> diagnosisFor(const Answer& answer, double quality);

// The target-size search of the file encode over any encode: the file at `quality`, and when it
// is larger than targetBytes (at least 1), eight bisection steps between 0.05 and `quality`
// keeping the best file that fits, or else the smallest. encode gives none on failure, which ends
// the search with none.
std::optional<QByteArray> fitted(double quality, qint64 targetBytes,
                                 const std::function<std::optional<QByteArray>(double)>& encode);

// Measures the source file compressed with the settings (the measure above, each trial a full
// pipeline encode with the centred crop, no turns and no straightening). The source is compared
// as the viewer sees it, with its orientation applied. No answer for PNG output, an unreadable,
// truncated or multi-frame source, a watermark (it changes the pixels on purpose), or an output
// whose size differs from the source's (a long-edge limit or exact size).
std::optional<Answer> measure(const QString& source, const CompressionSettings& settings);
std::optional<Diagnosis> diagnosis(const QString& source, const CompressionSettings& settings);

}
