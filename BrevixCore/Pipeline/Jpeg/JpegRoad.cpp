#include "BrevixCore/Pipeline/Jpeg/JpegRoad.h"

#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "Platform/Threads/SpareCores.h"

#include <atomic>
#include <exception>
#include <mutex>

namespace {

using Scores = JpegliCodec::LookCheck::Scores;

// Scoring the platform file while jpegli still works keeps its decode (a progressive file's
// coefficients for the whole picture, 3 to 6 bytes a pixel) beside jpegli's buffers, 2 to 3 bytes
// a pixel more at the peak than scoring after both. Larger pictures, whose peak is what the
// engine's memory budget counts on, score after both encoders as they always did.
constexpr qint64 mostPixelsScoredEarly = qint64(16) << 20;

enum class Side { waiting, working, done };

// Where the two encoders are; each side looks at the other once it has its file.
struct Progress
{
    std::mutex lock;
    Side platform = Side::waiting;
    Side jpegli = Side::waiting;
    bool platformScoredEarly = false;
    std::atomic<bool> platformScoresUnwanted{false};
};

// jpegli's road never fails the picture: what goes wrong on it gives none (but a stop).
template<typename Step>
auto orNone(const Step& step) -> decltype(step())
{
    try {
        return step();
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}

JpegRoad::Files JpegRoad::encode(const Picture& picture, const std::function<QByteArray()>& platformEncode,
                                 bool progressive, ChromaSubsampling chroma, double quality)
{
    const JpegliCodec::LookCheck check(picture);
    const bool mayScoreEarly = check.hasPatches() && qint64(picture.width) * picture.height <= mostPixelsScoredEarly;
    Progress progress;
    Files files;
    std::optional<QByteArray> body;
    // Made while jpegli was still at work: the platform file's scores, then jpegli's spliced file
    // and its scores. Otherwise jpegli's side chose itself, or the choice is made after both.
    std::optional<Scores> platformScores;
    std::optional<QByteArray> candidate;
    std::optional<Scores> candidateScores;
    std::optional<std::optional<QByteArray>> chosen;

    SpareCores::both(
        [&] {
            files.platform = platformEncode();
            bool early = false;
            {
                const std::lock_guard<std::mutex> guard(progress.lock);
                progress.platform = Side::done;
                early = mayScoreEarly && progress.jpegli == Side::working && !files.platform.isEmpty();
                progress.platformScoredEarly = early;
            }
            if (!early)
                return;
            // Ended early once jpegli's side finds its file is not worth a look check.
            const std::function<bool()> unwanted = [&] { return progress.platformScoresUnwanted.load(); };
            try {
                const SpareCores::StopWhen abandoned(unwanted);
                platformScores = orNone([&] { return check.scores(files.platform); });
            } catch (const SpareCores::Stopped&) {
                if (SpareCores::stopped() || !unwanted())
                    throw; // the picture itself was stopped
            }
        },
        [&] {
            {
                const std::lock_guard<std::mutex> guard(progress.lock);
                progress.jpegli = Side::working;
            }
            body = JpegliCodec::tryEncode(picture, progressive, chroma, quality);
            bool platformDone = false, scoredEarly = false;
            {
                const std::lock_guard<std::mutex> guard(progress.lock);
                progress.jpegli = Side::done;
                platformDone = progress.platform == Side::done;
                scoredEarly = progress.platformScoredEarly;
            }
            if (!platformDone || files.platform.isEmpty())
                return; // the platform file is still being made (or failed): decided after both
            if (!scoredEarly) {
                chosen = JpegliCodec::keptOver(picture, body, files.platform);
                return;
            }
            candidate = orNone([&] { return JpegliCodec::smallerSplice(body, files.platform); });
            if (candidate)
                candidateScores = orNone([&] { return check.scores(*candidate); });
            else
                progress.platformScoresUnwanted = true;
        });

    // A picture stopped while its encoders worked ends here, whether or not a look check followed.
    SpareCores::throwIfStopped();
    if (files.platform.isEmpty())
        return files;
    if (chosen)
        files.kept = std::move(*chosen);
    else if (progress.platformScoredEarly)
        files.kept = candidate && JpegliCodec::LookCheck::holds(candidateScores, platformScores) ? candidate : std::nullopt;
    else
        files.kept = JpegliCodec::keptOver(picture, body, files.platform); // jpegli was done first
    return files;
}
