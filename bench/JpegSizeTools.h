// The outside programs the size benches measure against, and SSIMULACRA2, their common measure.
// The jpeg-xl tools (ssimulacra2, butteraugli_main, cjpegli, cjxl) come from
// `scripts/install-deps --bench`, which builds them into the deps cache's jxl-devtools folder;
// the others (cjpeg, cwebp, avifenc) from Debian. A missing tool is reported, never installed here.
#pragma once

#include "BrevixCore/Pipeline/PlatformEncoders/PixelRows.h"
#include "BrevixCore/Pipeline/PlatformEncoders/PngEncoder.h"
#include "Platform/ImageIO/ImageSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace JpegSizeTools {

inline QString devtoolsFolder()
{
    if (const char* root = std::getenv("TESSARY_DEPS_ROOT"))
        return QString::fromLocal8Bit(root) + QStringLiteral("/jxl-devtools/bin");
    const QString cache = std::getenv("XDG_CACHE_HOME") ? QString::fromLocal8Bit(std::getenv("XDG_CACHE_HOME"))
                                                        : QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/tessary-deps/jxl-devtools/bin");
}

// The path of a tool, or empty: the devtools folder first, then PATH.
inline QString tool(const QString& name)
{
    const QString own = devtoolsFolder() + QLatin1Char('/') + name;
    if (QFileInfo(own).isExecutable())
        return own;
    return QStandardPaths::findExecutable(name);
}

struct Run {
    bool ok = false;
    QByteArray output;
};

inline Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1))
        return {};
    Run r;
    r.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    r.output = process.readAllStandardOutput();
    return r;
}

inline bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A binary PPM of the picture (for cjpeg, which reads no PNG).
inline bool writePpm(const Picture& picture, const QString& path)
{
    QByteArray bytes = QByteArray("P6\n") + QByteArray::number(picture.width) + ' ' + QByteArray::number(picture.height)
        + "\n255\n";
    const qsizetype head = bytes.size();
    bytes.resize(head + qsizetype(picture.width) * picture.height * 3);
    for (int y = 0; y < picture.height; ++y)
        PixelRows::rgbOnWhite(picture, y, reinterpret_cast<uchar*>(bytes.data()) + head + qsizetype(y) * picture.width * 3);
    return write(path, bytes);
}

// SSIMULACRA2 of a file against the reference PNG. Files that ssimulacra2 cannot read itself
// (WebP, AVIF, HEIC) are decoded by our own decoder and handed over as PNG.
inline std::optional<double> ssimulacra2(const QString& referencePng, const QString& file, bool decodeFirst)
{
    static const QString program = tool(QStringLiteral("ssimulacra2"));
    if (program.isEmpty())
        return std::nullopt;
    QString scored = file;
    if (decodeFirst) {
        const auto source = ImageSource::open(file);
        const auto picture = source ? source->decode() : std::nullopt;
        if (!picture)
            return std::nullopt;
        scored = file + QStringLiteral(".png");
        if (!write(scored, PngEncoder::encode(*picture, {})))
            return std::nullopt;
    }
    const Run r = run(program, {referencePng, scored});
    if (!r.ok)
        return std::nullopt;
    bool ok = false;
    const double score = r.output.trimmed().split('\n').last().trimmed().toDouble(&ok);
    return ok ? std::optional(score) : std::nullopt;
}

struct Scored {
    qint64 bytes = 0;
    double score = 0;
    int quality = 0;
};

// The lowest integer quality in [low, high] whose file scores at least `target`, by bisection (the
// score rises with the quality). None when the encoder fails or even `high` scores below it.
inline std::optional<Scored> lowestReaching(int low, int high, double target,
    const std::function<std::optional<Scored>(int)>& encodeAndScore)
{
    std::optional<Scored> best;
    while (low <= high) {
        const int mid = (low + high) / 2;
        const std::optional<Scored> s = encodeAndScore(mid);
        if (!s)
            return std::nullopt;
        if (s->score >= target) {
            best = s;
            best->quality = mid;
            high = mid - 1;
        } else {
            low = mid + 1;
        }
    }
    return best;
}

// Geometric mean of ratios, over the ratios that exist.
struct GeoMean {
    double logSum = 0;
    int count = 0;
    void add(double ratio)
    {
        if (ratio > 0 && std::isfinite(ratio)) {
            logSum += std::log(ratio);
            ++count;
        }
    }
    double value() const { return count ? std::exp(logSum / count) : 0; }
};

}
