/*
 * Judges a set quality by trial encodes the caller supplies as callbacks, so no file or codec is
 * touched here. The judge function takes a baseline trial, picks a direction from its score and
 * walks the ladder that way; diagnosisFor turns that answer into advice. The fitted function is a
 * separate size search that a caller can run inside each trial.
 */
#include "BrevixCore/Pipeline/Quality/QualityHeadroom.h"

#include "BrevixCore/Settings/Rounding.h"

#include <algorithm>

namespace {

constexpr double smallestWorthwhileSaving = 0.05;

// The first ladder point in order whose trial looks the same as the source; failing points are
// skipped.
template<typename Points>
std::optional<std::pair<double, QualityHeadroom::Trial>> firstThatHolds(const Points& points,
                                                                        const QualityHeadroom::TrialAt& trial)
{
    // Order decides the answer: both callers pass points ascending, so the lowest holding quality
    // wins and later points cost no encode.
    for (double f : points) {
        const std::optional<QualityHeadroom::Trial> t = trial(f);
        if (t && t->ssim >= QualityHeadroom::Threshold::looksTheSame)
            return std::pair{f, *t};
    }
    return std::nullopt;
}

}

std::optional<QualityHeadroom::Answer> QualityHeadroom::judge(double quality, const TrialAt& trial)
{
    const std::optional<Trial> baseline = trial(quality);
    if (!baseline)
        return std::nullopt;
    Answer answer{baseline->ssim, Verdict::wellJudged()};
    // Scores from 0.93 up to just under 0.97 enter neither branch and stay wellJudged. At quality
    // 0.6, a score of 0.91 tries 0.75, 0.85 and 0.9, while 0.98 tries 0.4 and 0.5.
    if (baseline->ssim < Threshold::softens) {
        std::vector<double> above;
        std::copy_if(ladder.begin(), ladder.end(), std::back_inserter(above), [&](double f) { return f > quality; });
        if (const auto holds = firstThatHolds(above, trial))
            answer.verdict = Verdict::softens(holds->first);
    } else if (baseline->ssim >= Threshold::looksTheSame) {
        std::vector<double> below;
        std::copy_if(ladder.begin(), ladder.end(), std::back_inserter(below), [&](double f) { return f < quality; });
        if (const auto holds = firstThatHolds(below, trial)) {
            const qint64 saving = baseline->bytes - holds->second.bytes;
            // A baseline of 1000000 bytes against 960000 saves 0.04 and stays wellJudged; 940000
            // saves 0.06 and is advised. The max keeps an empty baseline from dividing by zero.
            if (saving >= 1 && double(saving) / double(std::max<qint64>(baseline->bytes, 1)) >= smallestWorthwhileSaving)
                answer.verdict = Verdict::roomToSpare(holds->first, saving);
        }
    }
    return answer;
}

std::optional<Diagnosis> QualityHeadroom::diagnosisFor(const Answer& answer, double quality)
{
    switch (answer.verdict.kind) {
    case Verdict::Kind::softens:
        return Diagnosis{Diagnosis::Verdict::win,
                         QStringLiteral("Softens at quality ") + QString::number(roundedInt(100 * quality)),
                         Remedy::setQuality(answer.verdict.quality), true};
    case Verdict::Kind::roomToSpare:
        return Diagnosis{Diagnosis::Verdict::win,
                         QStringLiteral("Looks the same at quality ") + QString::number(roundedInt(100 * answer.verdict.quality)),
                         Remedy::setQuality(answer.verdict.quality), false};
    case Verdict::Kind::wellJudged:
        break;
    }
    return std::nullopt;
}

std::optional<QByteArray> QualityHeadroom::fitted(double quality, qint64 targetBytes,
                                                  const std::function<std::optional<QByteArray>(double)>& encode)
{
    std::optional<QByteArray> first = encode(quality);
    if (!first || targetBytes < 1 || first->size() <= targetBytes)
        return first;
    // Eight halvings narrow the range to 1/256 of its width: from 0.85 down to 0.05, that is steps
    // of about 0.003.
    double lo = 0.05, hi = quality;
    std::optional<QByteArray> best;
    for (int step = 0; step < 8; ++step) {
        const double mid = (lo + hi) * 0.5;
        std::optional<QByteArray> file = encode(mid);
        if (!file)
            return std::nullopt;
        if (file->size() <= targetBytes) {
            // Each fit raises lo, so a later fit has a higher quality and may replace this one
            // unconditionally.
            best = std::move(file);
            lo = mid;
        } else {
            hi = mid;
            // An oversized file is kept only while nothing fits, and only if smaller than the one
            // held.
            if (!best || (file->size() < best->size() && best->size() > targetBytes))
                best = std::move(file);
        }
    }
    return best;
}
