/*
 * Turns pictures into JPEG XL, repacks JPEG bytes and reads headers, translating between Qt types
 * and the raw pointers of the C bridge. Two process-wide stores, each behind its own mutex, hold
 * the number of running encodes and the text of the latest failed one. An encode enters the count
 * first, may take its thread number from it, fills one request with pointers into its own local
 * buffers, then copies the bridge's output into a QByteArray. Repacking and probing touch neither
 * store.
 */
#include "BrevixCore/Pipeline/Encoders/JXLCodec.h"

#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/ExifWriter.h"
#include "Platform/Process/FaultPoints.h"
#include "bridges/jxl_bridge.h"

#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>
#include <limits>
#include <mutex>

namespace {

struct EncodeCount {
    std::mutex lock;
    qint64 value = 0;
};

// The static inside the function is built on first use, and C++ makes that safe when several
// threads arrive together.
EncodeCount& encodeCount()
{
    static EncodeCount count;
    return count;
}

struct LastError {
    std::mutex lock;
    QString text;
};

LastError& lastErrorStore()
{
    static LastError store;
    return store;
}

// Holds one place in the count of running encodes for as long as it lives.
class RunningEncode {
public:
    RunningEncode()
    {
        std::lock_guard guard(encodeCount().lock);
        // Raised and read under one lock, so two encodes starting together on an idle process see
        // 1 and 2, not 2 twice. The number is a snapshot and does not follow later starts or ends.
        m_running = ++encodeCount().value;
    }
    ~RunningEncode()
    {
        std::lock_guard guard(encodeCount().lock);
        --encodeCount().value;
    }
    // A copy would lower the count twice for one raise.
    RunningEncode(const RunningEncode&) = delete;
    RunningEncode& operator=(const RunningEncode&) = delete;
    qint64 running() const { return m_running; }

private:
    qint64 m_running = 0;
};

void keepError(const char* text)
{
    const QString message = QString::fromUtf8(text); // invalid sequences become U+FFFD
    std::lock_guard guard(lastErrorStore().lock);
    lastErrorStore().text = message;
}

const uint8_t* bytesOf(const QByteArray& bytes)
{
    return reinterpret_cast<const uint8_t*>(bytes.constData());
}

}

float JXLCodec::distance(double quality)
{
    const double clamped = std::clamp(quality, 0.0, 1.0);
    // Rounded to a whole quality first: 0.756 becomes 76.
    return jxl_bridge_distance_from_quality(int(std::lround(100.0 * clamped)));
}

int JXLCodec::effortLevel(EncoderEffort effort)
{
    switch (effort) {
    case EncoderEffort::fast: return 3;
    case EncoderEffort::balanced: return 7;
    case EncoderEffort::thorough: return 9;
    }
    // Reached only by a value outside the enumerators; it gets the balanced level.
    return 7;
}

int JXLCodec::automaticThreads(int processors, qint64 running)
{
    // With 8 processors, 3 running encodes give 2 threads; with 4 processors, 6 running give 0,
    // raised to 1. A running count of 0 is taken as 1, which avoids a division by zero.
    return int(std::max<qint64>(1, qint64(processors) / std::max<qint64>(running, 1)));
}

std::optional<QByteArray> JXLCodec::encode(const Picture& picture, int effort, const std::optional<QByteArray>& exif,
    int threads, bool automatic, float distance)
{
    // Declared before any other work, so the encode counts from here until every way out of the
    // function.
    const RunningEncode running;
    if (automatic)
        threads = automaticThreads(QThread::idealThreadCount(), running.running());

    const Picture rgba = picture.to8Bit(); // shares an 8-bit picture's pixels: no copy
    const bool alpha = rgba.hasTransparency();
    const QByteArray profile = ColourProfiles::embeddable(rgba.iccProfile);

    JxlEncodeRequest request {};
    request.pixels = rgba.isNull() ? nullptr : std::as_const(rgba).row(0);
    // Held at zero or more before the cast, since a negative width would wrap to a huge unsigned
    // number.
    request.width = quint64(std::max(rgba.width, 0));
    request.height = quint64(std::max(rgba.height, 0));
    request.components = alpha ? 4 : 3;
    // Stays 4 even with 3 components: an opaque picture still has its fourth byte in memory and
    // the bridge must step over it.
    request.sourceBytesPerPixel = 4;
    request.bytesPerRow = quint64(std::max<qsizetype>(rgba.bytesPerLine(), 0));
    request.distance = distance;
    request.effort = effort;
    request.alphaPremultiplied = alpha && rgba.premultiplied ? 1 : 0;
    request.threads = threads;
    // Lives outside the block because the request keeps a bare pointer into it until the bridge
    // call returns.
    QByteArray written;
    if (exif && !exif->isEmpty()) {
        written = ExifWriter::completed(*exif, { rgba.width, rgba.height, profile.isEmpty(), false });
        request.exif = bytesOf(written);
        request.exifLength = quint64(written.size());
    }
    if (!profile.isEmpty()) {
        request.icc = bytesOf(profile);
        request.iccLength = quint64(profile.size());
    }

    // Zero-filled, so keepError finds a terminated empty string if the bridge writes no text.
    char error[512] = {};
    uint8_t* output = nullptr;
    uint64_t length = 0;
    std::optional<QByteArray> result;
    const int ok = jxl_bridge_encode(&request, &output, &length, error, sizeof error);
    // Takes ownership right after the call, so the buffer is released on each path below, failed
    // ones included.
    const std::unique_ptr<uint8_t, void (*)(uint8_t*)> owned(output, jxl_bridge_free);
    FaultPoints::at("jxl.write");
    // The length is checked before the cast to a signed size, where a larger value would turn
    // negative. The QByteArray copies the bytes, so the bridge's buffer may go afterwards.
    if (ok == 1 && output && length >= 1 && length <= quint64(std::numeric_limits<qsizetype>::max()))
        result = QByteArray(reinterpret_cast<const char*>(output), qsizetype(length));
    else
        keepError(error);
    return result;
}

std::optional<QByteArray> JXLCodec::encodeAtQuality(const Picture& picture, int effort,
    const std::optional<QByteArray>& exif, int threads, bool automatic, double quality)
{
    return encode(picture, effort, exif, threads, automatic, distance(quality));
}

std::optional<QByteArray> JXLCodec::repack(const QByteArray& jpeg, EncoderEffort effort, int threads)
{
    char error[256] = {};
    uint8_t* output = nullptr;
    uint64_t length = 0;
    std::optional<QByteArray> result;
    if (jxl_bridge_repack_jpeg(bytesOf(jpeg), quint64(jpeg.size()), effortLevel(effort), threads, &output, &length,
            error, sizeof error) == 1
        && output && length >= 1 && length <= quint64(std::numeric_limits<qsizetype>::max()))
        result = QByteArray(reinterpret_cast<const char*>(output), qsizetype(length));
    // Must follow the copy into result. The error text is dropped here, so lastError() keeps
    // speaking of encodes only.
    jxl_bridge_free(output);
    return result;
}

std::optional<JXLCodec::Probe> JXLCodec::probe(const QByteArray& jxl)
{
    uint64_t width = 0, height = 0;
    uint8_t alpha = 0;
    if (jxl_bridge_probe(bytesOf(jxl), quint64(jxl.size()), &width, &height, &alpha) != 1)
        return std::nullopt;
    return Probe { quint64(width), quint64(height), alpha != 0 };
}

QString JXLCodec::lastError()
{
    std::lock_guard guard(lastErrorStore().lock);
    // The returned copy is made before the guard lets go, so a failure on another thread cannot
    // change it midway.
    return lastErrorStore().text;
}

qint64 JXLCodec::runningEncodes()
{
    std::lock_guard guard(encodeCount().lock);
    return encodeCount().value;
}
