#include "BrevixCore/Pipeline/Jpeg/JpegRoad.h"

#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "Platform/ImageIO/ByteFeed.h"
#include "Platform/Threads/SpareCores.h"

#include <atomic>
#include <exception>

namespace {

using Scores = JpegliCodec::LookCheck::Scores;

// Scoring the platform file while the encoders still work keeps its decode (a progressive file's
// coefficients for the whole picture, 3 to 6 bytes a pixel) beside both encoders' buffers, 2 to 3
// bytes a pixel more at the peak than scoring after both. Larger pictures, whose peak is what the
// engine's memory budget counts on, score after both encoders as they always did.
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

// The first bytes of the platform file being written, once they hold its whole header (its SOI
// and application segments, as JpegliCodec::headerLength measures them, which needs a few bytes
// past it). None when the platform file fails first or its header cannot be measured.
std::optional<QByteArray> headerOf(const ByteFeed& platform)
{
    for (qsizetype wanted = 4096;; wanted *= 2) {
        const std::optional<QByteArray> head = platform.first(wanted);
        if (!head)
            return std::nullopt;
        // A header measured on the first bytes is the whole file's: its segments all lie inside.
        if (JpegliCodec::headerLength(*head))
            return head;
        if (head->size() < wanted)
            return std::nullopt; // the whole file, and no header to measure
    }
}

// jpegli's file as jpegli writes it, spliced on its way into the feed the look check reads: its
// own header is held back until it can be measured and the platform file's header is there, which
// then goes first (JpegliCodec::splice's file); the rest follows as it comes.
class SplicingWriter
{
public:
    SplicingWriter(const ByteFeed& platform, ByteFeed& into)
        : m_platform(platform)
        , m_into(into)
    {
    }

    // From jpegli's encode: never waits, never throws.
    void write(const char* bytes, qsizetype length) noexcept
    {
        try {
            if (m_spliced) {
                append(bytes, length);
                return;
            }
            m_held.append(bytes, length);
            const QByteArray there = m_platform.sofar(qsizetype(1) << 18);
            if (JpegliCodec::headerLength(there))
                splice(there);
            // else the platform file's header is still to come: held until ended()
        } catch (...) {
            m_broken = true;
        }
    }

    // After jpegli's encode: the file it made, spliced. Once the feed holds it whole it is
    // finished, else failed.
    void ended(const std::optional<QByteArray>& candidate) noexcept
    {
        try {
            if (!m_spliced && !m_broken && candidate) {
                if (const std::optional<QByteArray> head = headerOf(m_platform))
                    splice(*head);
            }
        } catch (...) {
            m_broken = true;
        }
        if (!m_broken && m_spliced && candidate && m_appended == candidate->size())
            m_into.finish();
        else
            m_into.fail();
    }

private:
    void append(const char* bytes, qsizetype length)
    {
        m_into.append(bytes, length);
        m_appended += length;
    }
    // The platform file's header, from its first bytes, then jpegli's bytes after its own.
    void splice(const QByteArray& platformStart)
    {
        const std::optional<qsizetype> bodyStart = JpegliCodec::headerLength(m_held);
        if (!bodyStart)
            return; // jpegli's own header still to be measured
        append(platformStart.constData(), *JpegliCodec::headerLength(platformStart));
        append(m_held.constData() + *bodyStart, m_held.size() - *bodyStart);
        m_held.clear();
        m_spliced = true;
    }

    const ByteFeed& m_platform;
    ByteFeed& m_into;
    QByteArray m_held;
    qsizetype m_appended = 0;
    bool m_spliced = false;
    bool m_broken = false;
};

// The platform file made with its bytes in the feed, which ends however the encode does.
QByteArray platformFile(const JpegRoad::PlatformEncode& platformEncode, ByteFeed* feed, bool transparent)
{
    struct FailFeed
    {
        ByteFeed* feed;
        ~FailFeed()
        {
            if (feed)
                feed->fail(); // nothing once the encoder finished it
        }
    } failFeed{feed};
    return platformEncode(feed, transparent);
}

}

JpegRoad::Files JpegRoad::encode(const Picture& picture, const PlatformEncode& platformEncode, bool progressive,
                                 ChromaSubsampling chroma, double quality)
{
    const JpegliCodec::LookCheck check(picture);
    const bool transparent = picture.hasTransparency();
    Files files;
    std::optional<QByteArray> body;
    // Only with a core for the encoders' second side: on one thread the feed would be read after
    // the whole file was written, and the look check is better left until both files are there.
    const bool early = check.hasPatches() && qint64(picture.width) * picture.height <= mostPixelsScoredEarly
        && SpareCores::spare() > 0;
    if (!early) {
        SpareCores::both([&] { files.platform = platformFile(platformEncode, nullptr, transparent); },
                         [&] { body = JpegliCodec::tryEncode(picture, progressive, chroma, quality, transparent); });
        SpareCores::throwIfStopped();
        if (!files.platform.isEmpty())
            files.kept = JpegliCodec::keptOver(picture, body, files.platform);
        return files;
    }

    // Scored while the encoders work: the platform file as it is written, jpegli's spliced file as
    // soon as it is done (and while it may still turn out larger than the platform file).
    ByteFeed platform;
    std::optional<Scores> platformScores;
    std::optional<QByteArray> candidate;
    std::optional<Scores> candidateScores;
    std::atomic<bool> platformScoresUnwanted{false};
    std::atomic<qsizetype> platformSize{-1}; // once the platform file is done: its size, 0 when it failed
    SpareCores::both(
        [&] {
            SpareCores::both(
                [&] {
                    struct Done
                    {
                        std::atomic<qsizetype>& size;
                        const QByteArray& file;
                        ~Done() { size = file.size(); }
                    } done{platformSize, files.platform};
                    files.platform = platformFile(platformEncode, &platform, transparent);
                },
                [&] {
                    const std::function<bool()> unwanted = [&] { return platformScoresUnwanted.load(); };
                    platformScores = scoresUnless(unwanted, [&] { return check.scores(platform); });
                });
        },
        [&] {
            // jpegli's file reaches the look check through a feed of its own as it is written,
            // decoded on a spare core meanwhile.
            ByteFeed spliced;
            std::atomic<qsizetype> candidateSize{-1};
            const std::function<bool()> notSmaller = [&] {
                const qsizetype size = platformSize.load(), ours = candidateSize.load();
                return size >= 0 && ours >= 0 && ours >= size;
            };
            SpareCores::both(
                [&] {
                    SplicingWriter writer(platform, spliced);
                    struct EndFeed
                    {
                        SplicingWriter& writer;
                        const std::optional<QByteArray>& candidate;
                        ~EndFeed() { writer.ended(candidate); } // thrown or not
                    } endFeed{writer, candidate};
                    const JpegliCodec::Written written = [&](const char* bytes, qsizetype length) {
                        writer.write(bytes, length);
                    };
                    body = JpegliCodec::tryEncode(picture, progressive, chroma, quality, transparent, &written);
                    const std::optional<QByteArray> head = body ? headerOf(platform) : std::nullopt;
                    candidate = head ? orNone([&] { return JpegliCodec::splice(*head, *body); }) : std::nullopt;
                    if (candidate)
                        candidateSize = candidate->size();
                    if (!candidate || notSmaller())
                        platformScoresUnwanted = true; // nothing to compare the platform file with
                },
                [&] { candidateScores = scoresUnless(notSmaller, [&] { return check.scores(spliced); }); });
        });

    // A picture stopped while its encoders worked ends here, whether or not a look check followed.
    SpareCores::throwIfStopped();
    if (files.platform.isEmpty())
        return files;
    if (candidate && candidate->size() < files.platform.size() && JpegliCodec::LookCheck::holds(candidateScores, platformScores))
        files.kept = std::move(candidate);
    return files;
}
