#include "BrevixCore/Pipeline/Jpeg/JpegRoad.h"

#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/ImageIO/JpegCoefficients.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/Threads/SpareCores.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace {

using Scores = JpegliCodec::LookCheck::Scores;

// Scoring the platform file while the encoders still work keeps its decode (a progressive file's
// coefficients for the whole picture, 3 to 6 bytes a pixel, and the patches' rows) beside both
// encoders' buffers: measured on a 4.3-megapixel photograph, 3.5 bytes a pixel more at the peak
// than scoring after both. It only happens with spare cores, so with few pictures at work.
// Larger pictures, whose peak is what the engine's memory budget counts on, score after both
// encoders as they always did.
constexpr qint64 mostPixelsScoredEarly = qint64(16) << 20;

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

// A look check's scores that may turn out not to be wanted: once `unwanted` answers true the
// decode ends early and gives none. A stop of the picture itself is thrown.
std::optional<Scores> scoresUnless(const std::function<bool()>& unwanted, const std::function<std::optional<Scores>()>& scores)
{
    try {
        const SpareCores::StopWhen abandoned(unwanted);
        return orNone(scores);
    } catch (const SpareCores::Stopped&) {
        if (SpareCores::stopped() || !unwanted())
            throw; // the picture itself was stopped
        return std::nullopt;
    }
}

// Whether the platform encoder kept the coefficients the look check asked for, said once by
// whichever knows first (the encoder as it copies them, or the road when the encode has ended).
class Told
{
public:
    void tell(bool kept) noexcept
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            if (m_kept)
                return;
            m_kept = kept;
        }
        m_said.notify_all();
    }
    // Throws SpareCores::Stopped when the waiting thread's work is stopped first.
    bool waitUnlessStopped()
    {
        std::unique_lock<std::mutex> locked(m_lock);
        while (!m_said.wait_for(locked, std::chrono::milliseconds(5), [&] { return m_kept.has_value(); }))
            if (SpareCores::stopped())
                throw SpareCores::Stopped();
        return *m_kept;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_said;
    std::optional<bool> m_kept;
};

// jpegli's body spliced with the header of the platform file being written, once that header is
// there: the file JpegliCodec::splice makes of the finished platform file (the header is the
// same bytes). None when the platform file fails first or its header cannot be measured.
std::optional<QByteArray> splicedWhileWritten(const ByteFeed& platform, const QByteArray& body)
{
    for (qsizetype wanted = 4096;; wanted *= 2) {
        const std::optional<QByteArray> head = platform.first(wanted);
        if (!head)
            return std::nullopt;
        // A header measured on the first bytes is the whole file's: its segments all lie inside.
        if (JpegliCodec::headerLength(*head))
            return JpegliCodec::splice(*head, body);
        if (head->size() < wanted)
            return std::nullopt; // the whole file, and no header to measure
    }
}

// The platform file made with its bytes in the feed, which ends however the encode does.
QByteArray platformFile(const JpegRoad::PlatformEncode& platformEncode, ByteFeed* feed, bool transparent,
                        JpegCoefficients* coefficients = nullptr)
{
    const ByteFeed::FailUnlessFinished endFeed(feed);
    return platformEncode(feed, transparent, coefficients);
}

}

JpegRoad::Files JpegRoad::encode(const Picture& picture, const PlatformEncode& platformEncode, bool progressive,
                                 ChromaSubsampling chroma, double quality, const JpegliCodec::Known& known)
{
    Files files;
    if (!known.transparent && known.rows && !known.rows->waitFor(picture.height)) {
        SpareCores::throwIfStopped();
        return files;
    }
    const JpegliCodec::LookCheck check(picture, known.rows);
    const bool transparent = known.transparent ? *known.transparent : picture.hasTransparency();
    const JpegliCodec::Known jpegli{transparent, known.grey, known.rows};
    std::optional<QByteArray> body;
    // Only with a core for the encoders' second side: on one thread the feed would be read after
    // the whole file was written, and the look check is better left until both files are there.
    const bool early = check.hasPatches() && qint64(picture.width) * picture.height <= mostPixelsScoredEarly
        && SpareCores::spare() > 0;
    if (!early) {
        // The platform file's rows under the patches come from the coefficients its encoder kept,
        // not from decoding its scans again (a progressive file's costliest part to read): the
        // same pixels, so the same scores. It is scored as soon as it is made, so that the kept
        // rows are let go before jpegli's encode rather than held through it; only for pictures
        // whose peak the early road takes too.
        JpegCoefficients coefficients;
        // jpegli's file likewise, from the coefficients jpegli kept; held only until it is scored.
        JpegCoefficients jpegliCoefficients;
        const bool keep = check.hasPatches() && qint64(picture.width) * picture.height <= mostPixelsScoredEarly;
        if (keep) {
            coefficients.wanted = check.bands();
            jpegliCoefficients.wanted = coefficients.wanted;
        }
        std::optional<Scores> platformScores;
        bool platformScored = false;
        SpareCores::both(
            [&] {
                files.platform = platformFile(platformEncode, nullptr, transparent, keep ? &coefficients : nullptr);
                if (!files.platform.isEmpty() && !coefficients.components.empty()) {
                    platformScores = orNone([&] { return check.scores(files.platform, &coefficients); });
                    platformScored = true;
                }
                coefficients = JpegCoefficients();
            },
            [&] {
                body = JpegliCodec::tryEncode(picture, progressive, chroma, quality, jpegli, keep ? &jpegliCoefficients : nullptr);
            });
        SpareCores::throwIfStopped();
        if (files.platform.isEmpty())
            return files;
        if (!platformScored) {
            files.kept = JpegliCodec::keptOver(picture, body, files.platform);
            return files;
        }
        // keptOver's rule over the scores made above: a smaller splice that looks as good.
        std::optional<QByteArray> spliced = orNone([&] { return JpegliCodec::smallerSplice(body, files.platform); });
        if (spliced
            && JpegliCodec::LookCheck::holds(orNone([&] { return check.scores(*spliced, &jpegliCoefficients); }), platformScores))
            files.kept = std::move(spliced);
        return files;
    }

    // Scored while the encoders work: the platform file as it is written, jpegli's spliced file as
    // soon as it is done (and while it may still turn out larger than the platform file).
    ByteFeed platform;
    // The platform file's rows come from the coefficients its encoder keeps once every row is in,
    // with the file's header, which it writes as its scans begin: scored while the scans are still
    // being written, without decoding them.
    JpegCoefficients coefficients;
    Told told;
    coefficients.wanted = check.bands();
    // jpegli's file is scored from the coefficients jpegli kept, once it is done.
    JpegCoefficients jpegliCoefficients;
    jpegliCoefficients.wanted = coefficients.wanted;
    coefficients.told = [&](bool kept) { told.tell(kept); };
    std::optional<Scores> platformScores;
    std::optional<QByteArray> candidate;
    std::optional<Scores> candidateScores;
    std::atomic<bool> platformScoresUnwanted{false};
    std::atomic<qsizetype> platformSize{-1}; // once the platform file is done: its size, 0 when it failed
    SpareCores::both(
        [&] {
            // However this side ends, even before the encoder's band began (a stop, or no memory
            // for the bands), the feed ends with it: jpegli's splice below waits on its header.
            const ByteFeed::FailUnlessFinished endFeed(&platform);
            SpareCores::both(
                [&] {
                    struct Done
                    {
                        std::atomic<qsizetype>& size;
                        const QByteArray& file;
                        Told& told;
                        ~Done()
                        {
                            size = file.size();
                            told.tell(false); // unless the encoder has told already
                        }
                    } done{platformSize, files.platform, told};
                    files.platform = platformFile(platformEncode, &platform, transparent, &coefficients);
                },
                [&] {
                    const std::function<bool()> unwanted = [&] { return platformScoresUnwanted.load(); };
                    bool heard = false;
                    platformScores = scoresUnless(unwanted, [&] {
                        const bool kept = told.waitUnlessStopped();
                        heard = true;
                        return kept ? check.scores(platform, &coefficients) : check.scores(platform);
                    });
                    // Once the encoder has said, it no longer writes the rows: they go as soon as
                    // they are read, not through jpegli's encode. After a stop in the wait the
                    // encoder may still be writing them; they then go with the road.
                    if (heard)
                        std::vector<JpegCoefficients::Component>().swap(coefficients.components);
                });
        },
        [&] {
            body = JpegliCodec::tryEncode(picture, progressive, chroma, quality, jpegli, &jpegliCoefficients);
            candidate = body ? orNone([&] { return splicedWhileWritten(platform, *body); }) : std::nullopt;
            const auto notSmaller = [&] {
                const qsizetype size = platformSize.load();
                return size >= 0 && candidate->size() >= size;
            };
            if (!candidate || notSmaller()) {
                platformScoresUnwanted = true; // nothing to compare the platform file with
                jpegliCoefficients = JpegCoefficients();
                return;
            }
            const std::function<bool()> unwanted = [&] { return notSmaller(); };
            candidateScores = scoresUnless(unwanted, [&] { return check.scores(*candidate, &jpegliCoefficients); });
            jpegliCoefficients = JpegCoefficients();
        });

    // A picture stopped while its encoders worked ends here, whether or not a look check followed.
    SpareCores::throwIfStopped();
    if (files.platform.isEmpty())
        return files;
    if (candidate && candidate->size() < files.platform.size() && JpegliCodec::LookCheck::holds(candidateScores, platformScores))
        files.kept = std::move(candidate);
    return files;
}
