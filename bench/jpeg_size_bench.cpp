// How small the kept files are at equal SSIMULACRA2 on photographs, against the encoders people
// already use, and the measurements behind our own quality mappings.
//
// Photo set: the photographs scikit-image ships in its data folder (python3-skimage) and every
// picture in TESSARY_BENCH_FOLDER, each first brought to at most 2560 px on its long side (a
// lossless PNG, the reference of every score), so that only the encoders differ.
//
// - BM_KeptJpegAgainstTools: the pipeline (Codec::encode) at a setting, or the web preset; for each
//   kept JPEG, the bytes of libjpeg-turbo's cjpeg (its defaults, and -optimize -progressive),
//   cjpegli (4:2:0) and, where the npm package sharp is found (TESSARY_BENCH_SHARP=folder holding
//   node_modules/sharp), MozJPEG at the kept file's SSIMULACRA2, read off each tool's rate-quality
//   curve (a ladder of ten qualities, log-linear between them). Printed: the geometric-mean byte
//   ratio kept / tool, and how often each of our encoders was kept.
// - BM_TargetSizeAgainstTools: the target-size presets (email, MLS: 0 and 1) with their targets
//   scaled to each photo; the score our file reaches against the tools' files of the same bytes.
// - BM_JpegEqualLook: at a setting, the libjpeg quality at which our platform encoder's file
//   scores jpegli's file's SSIMULACRA2 at that setting (the Linux mapping's table is made of these
//   medians), beside the mapped one.
// - BM_PlatformTables: for each pair of base quantisation tables of our platform encoder, its bytes
//   at jpegli's SSIMULACRA2 against the standard's tables, the libjpeg quality that reaches it, and
//   how often the look check would then keep jpegli's file.
// - BM_HeicEqualLook: at a setting, the x265 quality at which our HEIC file scores what jpegli's
//   JPEG scores at that setting (the HEIC mapping's table), beside the mapped one.
// - BM_ArchiveHeicGrowth: the Archive preset (HEIC at 0.95, original size) on JPEG photographs as
//   cameras write them (cjpeg at a libjpeg quality, 4:2:0): how many HEIC files come out larger
//   than the JPEG they were made from, as mapped now and at each x265 quality of the top of the
//   scale, with the median SSIMULACRA2 of the HEIC against the JPEG it was made from (the HEIC
//   mapping's top points are set from these).
// - BM_OtherFormatsAgainstTools: WebP, AVIF and JPEG XL through the pipeline against cwebp,
//   avifenc and cjxl at equal SSIMULACRA2. avifenc runs twice: at its own defaults (4:4:4, full
//   range from a PNG) and told our encoder's 4:2:0 and limited range ("like_ours"), which
//   separates what the encoder does from what the chroma choice costs.
// Everything runs on one thread; the outside tools are asked for one thread too.
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/HeicEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "BrevixCore/Pipeline/PlatformEncoders/QuantTables.h"
#include "BrevixCore/Presets/Preset.h"

#include "JpegSizeTools.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <map>

namespace {

using namespace JpegSizeTools;

constexpr int kLongEdge = 2560;

struct Photo {
    QString name;
    QString png; // the reference: at most kLongEdge px, lossless
    QString ppm; // the same pixels for cjpeg
    Picture picture;
};

QTemporaryDir& work()
{
    static QTemporaryDir dir;
    return dir;
}

// scikit-image's photographs (its drawings, scans of text and test patterns are left out).
QStringList skimagePhotos()
{
    static const char* names[] = {"astronaut.png", "chelsea.png", "coffee.png", "rocket.jpg", "motorcycle_left.png",
        "motorcycle_right.png", "hubble_deep_field.jpg", "ihc.png", "retina.jpg", "camera.png", "coins.png",
        "clock_motion.png", "moon.png", "brick.png", "grass.png", "gravel.png"};
    QStringList folders;
    const Run r = run(QStringLiteral("python3"),
        {QStringLiteral("-c"), QStringLiteral("import os, skimage; print(os.path.join(os.path.dirname(skimage.__file__), 'data'))")});
    if (r.ok)
        folders << QString::fromLocal8Bit(r.output.trimmed());
    folders << QStringLiteral("/usr/lib/python3/dist-packages/skimage/data");
    QStringList files;
    for (const QString& folder : folders) {
        for (const char* name : names) {
            const QString path = folder + QLatin1Char('/') + QLatin1String(name);
            if (QFileInfo::exists(path) && !files.contains(path))
                files << path;
        }
        if (!files.isEmpty())
            break;
    }
    return files;
}

QStringList benchFolderPhotos()
{
    const char* folder = std::getenv("TESSARY_BENCH_FOLDER");
    if (!folder || !*folder)
        return {};
    QStringList files;
    const QDir dir(QString::fromLocal8Bit(folder));
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name))
        files << info.absoluteFilePath();
    return files;
}

// TESSARY_BENCH_SHARD="k/n" keeps every n-th photograph from the k-th (0-based), so that n runs
// side by side share the photo set; each prints its photos' sums of log ratios to combine.
std::pair<int, int> shardOfRun()
{
    const QString value = QString::fromLocal8Bit(std::getenv("TESSARY_BENCH_SHARD"));
    const QStringList parts = value.split(QLatin1Char('/'));
    bool okK = false, okN = false;
    const int k = parts.size() == 2 ? parts[0].toInt(&okK) : 0;
    const int n = parts.size() == 2 ? parts[1].toInt(&okN) : 1;
    return okK && okN && n >= 1 && k >= 0 && k < n ? std::pair { k, n } : std::pair { 0, 1 };
}

const std::vector<Photo>& photos()
{
    static const std::vector<Photo> set = [] {
        std::vector<Photo> out;
        CompressionSettings reference;
        reference.format = OutputFormat::png;
        reference.maxLongEdge = kLongEdge;
        reference.sharpenAfterResize = false;
        reference.reducePNGColours = false;
        reference.effort = EncoderEffort::fast;
        reference.colour = ColourHandling::convertToSRGB;
        reference.metadata = {false, false, false};
        int index = 0;
        const auto [shard, shards] = shardOfRun();
        int position = 0;
        // TESSARY_BENCH_ONLY=name,name keeps only the photographs of those names.
        const QStringList only = QString::fromLocal8Bit(qgetenv("TESSARY_BENCH_ONLY")).split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (const QString& file : skimagePhotos() + benchFolderPhotos()) {
            if (!only.isEmpty() && !only.contains(QFileInfo(file).completeBaseName()))
                continue;
            if (position++ % shards != shard)
                continue;
            const auto png = Codec::encode(file, reference, CropChoice::centred(), {}, {}, 0);
            if (!png)
                continue;
            Photo p;
            p.name = QFileInfo(file).completeBaseName();
            p.png = work().filePath(QStringLiteral("photo%1.png").arg(index));
            p.ppm = work().filePath(QStringLiteral("photo%1.ppm").arg(index++));
            const auto source = ImageSource::fromData(png.value().data);
            const auto picture = source ? source->decode() : std::nullopt;
            if (!picture || !write(p.png, png.value().data) || !writePpm(*picture, p.ppm))
                continue;
            p.picture = *picture;
            out.push_back(std::move(p));
        }
        std::printf("photo set: %zu photographs at most %d px\n", out.size(), kLongEdge);
        return out;
    }();
    return set;
}

QString scratch(const char* name) { return work().filePath(QString::fromLatin1(name)); }

// One encoder's file for one photo at one quality is scored once per run: the bisections of the
// different settings and benchmarks meet the same points again and again.
std::optional<Scored> cached(const QString& key, const std::function<std::optional<Scored>()>& measure)
{
    static std::map<QString, std::optional<Scored>> scores;
    const auto found = scores.find(key);
    if (found != scores.end())
        return found->second;
    return scores[key] = measure();
}

// Our own file written to the scratch folder and scored.
std::optional<Scored> scoreBytes(const Photo& photo, const QByteArray& bytes, const char* name, bool decodeFirst)
{
    const QString path = scratch(name);
    if (bytes.isEmpty() || !write(path, bytes))
        return std::nullopt;
    const auto score = ssimulacra2(photo.png, path, decodeFirst);
    if (!score)
        return std::nullopt;
    return Scored{bytes.size(), *score, 0};
}

// An outside encoder run at a quality and scored.
std::optional<Scored> scoreTool(const Photo& photo, const QString& program, const QStringList& arguments,
    const QString& output, bool decodeFirst)
{
    return cached(program + arguments.join(QLatin1Char('|')), [&]() -> std::optional<Scored> {
        if (!run(program, arguments).ok)
            return std::nullopt;
        const auto score = ssimulacra2(photo.png, output, decodeFirst);
        if (!score)
            return std::nullopt;
        return Scored{QFileInfo(output).size(), *score, 0};
    });
}

QString settingName(int setting) { return setting == 0 ? QStringLiteral("web") : QString::number(setting / 100.0); }

CompressionSettings jpegSettings(int setting)
{
    if (setting == 0)
        return Preset::withID(QStringLiteral("web"))->settings();
    CompressionSettings s;
    s.format = OutputFormat::jpeg;
    s.quality = setting / 100.0;
    return s;
}

// MozJPEG through the npm package sharp, where the bench was pointed at it.
QString sharpScript()
{
    const char* folder = std::getenv("TESSARY_BENCH_SHARP");
    if (!folder || !*folder || tool(QStringLiteral("node")).isEmpty())
        return {};
    return QStringLiteral("const s=require('%1/node_modules/sharp');s.concurrency(1);"
                          "s(process.argv[1]).jpeg({quality:+process.argv[3],mozjpeg:true}).toFile(process.argv[2])"
                          ".catch(()=>process.exit(1));")
        .arg(QString::fromLocal8Bit(folder));
}

// cjpeg's file at a quality, with its defaults or with -optimize -progressive, scored.
std::optional<Scored> cjpegAt(const Photo& photo, const QString& cjpeg, int q, bool optimised)
{
    const QString out = scratch("tool.jpg");
    QStringList arguments{QStringLiteral("-quality"), QString::number(q)};
    if (optimised)
        arguments << QStringLiteral("-optimize") << QStringLiteral("-progressive");
    arguments << QStringLiteral("-outfile") << out << photo.ppm;
    return scoreTool(photo, cjpeg, arguments, out, false);
}

// MozJPEG's file at a quality (through sharp: node and the script above), scored.
std::optional<Scored> mozjpegAt(const Photo& photo, const QString& node, const QString& sharp, int q)
{
    const QString out = scratch("tool.jpg");
    return scoreTool(photo, node, {QStringLiteral("-e"), sharp, photo.png, out, QString::number(q)}, out, false);
}

// The pipeline's file for a photo and its score.
std::optional<std::pair<Codec::Result, Scored>> keptFile(const Photo& photo, const CompressionSettings& settings)
{
    const auto result = Codec::encode(photo.png, settings, CropChoice::centred(), {}, {}, 0);
    if (!result)
        return std::nullopt;
    const auto kept = scoreBytes(photo, result.value().data, "kept.jpg", false);
    if (!kept)
        return std::nullopt;
    return std::pair { result.value(), *kept };
}

// Where a rate-quality curve (points by rising quality) reaches a score: the bytes and the libjpeg
// quality, log-linear in bytes and linear in quality between the two points around it.
std::optional<std::pair<double, double>> onCurve(const std::vector<Scored>& curve, double score)
{
    for (size_t i = 1; i < curve.size(); ++i) {
        const Scored& a = curve[i - 1];
        const Scored& b = curve[i];
        if (a.score <= score && score <= b.score && b.score > a.score) {
            const double t = (score - a.score) / (b.score - a.score);
            return std::pair { std::exp(std::log(double(a.bytes)) + t * (std::log(double(b.bytes)) - std::log(double(a.bytes)))),
                a.quality + t * (b.quality - a.quality) };
        }
    }
    return std::nullopt;
}

// Where a rate-quality curve reaches a byte count: the score there, linear in score and log-linear
// in bytes between the two points around it.
std::optional<double> scoreAtBytes(const std::vector<Scored>& curve, double bytes)
{
    for (size_t i = 1; i < curve.size(); ++i) {
        const Scored& a = curve[i - 1];
        const Scored& b = curve[i];
        if (a.bytes <= bytes && bytes <= b.bytes && b.bytes > a.bytes) {
            const double t = (std::log(bytes) - std::log(double(a.bytes))) / (std::log(double(b.bytes)) - std::log(double(a.bytes)));
            return a.score + t * (b.score - a.score);
        }
    }
    return std::nullopt;
}

// An outside encoder's bytes at a score, read off its rate-quality curve at a fixed ladder of
// qualities: every setting of a run reads the same (cached) curve instead of bisecting again.
std::vector<Scored> ladderCurve(const std::function<std::optional<Scored>(int)>& encodeAndScore)
{
    static const int ladder[] = {20, 35, 50, 62, 72, 80, 86, 91, 95, 98};
    std::vector<Scored> curve;
    for (const int q : ladder) {
        if (auto s = encodeAndScore(q)) {
            s->quality = q;
            curve.push_back(*s);
        }
    }
    return curve;
}

std::optional<double> bytesAtScore(double score, const std::function<std::optional<Scored>(int)>& encodeAndScore)
{
    const auto point = onCurve(ladderCurve(encodeAndScore), score);
    return point ? std::optional(point->first) : std::nullopt;
}

void BM_KeptJpegAgainstTools(benchmark::State& state)
{
    const int setting = int(state.range(0));
    const QString cjpeg = tool(QStringLiteral("cjpeg"));
    const QString cjpegli = tool(QStringLiteral("cjpegli"));
    const QString node = tool(QStringLiteral("node"));
    const QString sharp = sharpScript();
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || photos().empty()) {
        state.SkipWithError("needs ssimulacra2 and photographs: run scripts/install-deps --bench");
        return;
    }
    // TESSARY_BENCH_PER_PHOTO=1 prints each photo's files; "only" prints them without the tools.
    const QByteArray perPhoto = qgetenv("TESSARY_BENCH_PER_PHOTO");
    GeoMean vsTurbo, vsTurboDefaults, vsJpegli, vsMoz, keptOverPlatform;
    int keptJpegli = 0, n = 0, platformBelowJpegli = 0;
    double keptScores = 0, platformScores = 0;
    int platformScored = 0;
    for (auto _ : state) {
        for (const Photo& photo : photos()) {
            const CompressionSettings settings = jpegSettings(setting);
            const auto file = keptFile(photo, settings);
            if (!file)
                continue;
            const Codec::Result& result = file->first;
            const Scored* kept = &file->second;
            ++n;
            keptJpegli += result.usedJpegli ? 1 : 0;
            keptScores += kept->score;
            // The platform file alone, as the pipeline would have written it.
            JpegEncoder::Options options;
            options.quality = Codec::imageIOQuality(settings.quality);
            options.progressive = settings.progressiveJPEG;
            options.chroma = JpegliCodec::chroma(photo.picture, settings.chromaSubsampling);
            QString platformNote = QStringLiteral("-");
            if (const auto platform = scoreBytes(photo, JpegEncoder::encode(photo.picture, options, {}), "platform.jpg", false)) {
                platformNote = QStringLiteral("%1 B at %2").arg(platform->bytes).arg(platform->score, 0, 'f', 1);
                if (!perPhoto.isEmpty()) {
                    const QByteArray platformBytes = JpegEncoder::encode(photo.picture, options, {});
                    if (const auto j = JpegliCodec::encode(photo.picture, settings.progressiveJPEG, options.chroma, settings.quality)) {
                        const auto js = scoreBytes(photo, *j, "jpegli-only.jpg", false);
                        platformNote += QStringLiteral(", jpegli %1 B at %2 look %3")
                                            .arg(j->size())
                                            .arg(js ? js->score : 0, 0, 'f', 1)
                                            .arg(JpegliCodec::looksTheSame(*j, platformBytes, photo.picture) ? "same" : "worse");
                    }
                }
                keptOverPlatform.add(double(kept->bytes) / double(platform->bytes));
                platformBelowJpegli += kept->score < platform->score ? 1 : 0;
                platformScores += platform->score;
                ++platformScored;
            }
            const QString out = scratch("tool.jpg");
            if (perPhoto == QByteArray("only")) {
                std::printf("  %-20s %s kept %lld B at %.1f, platform %s\n", qPrintable(photo.name),
                    result.usedJpegli ? "jpegli  " : "platform", (long long)kept->bytes, kept->score, qPrintable(platformNote));
                continue;
            }
            if (!cjpeg.isEmpty()) {
                const auto t = bytesAtScore(kept->score, [&](int q) { return cjpegAt(photo, cjpeg, q, true); });
                if (t) {
                    vsTurbo.add(double(kept->bytes) / *t);
                    if (!perPhoto.isEmpty())
                        std::printf("  %-20s %s kept %lld B at %.1f, platform %s; vs cjpeg -optimize -progressive %.3f\n",
                            qPrintable(photo.name), result.usedJpegli ? "jpegli  " : "platform",
                            (long long)kept->bytes, kept->score, qPrintable(platformNote), double(kept->bytes) / *t);
                }
            }
            if (!cjpeg.isEmpty()) {
                const auto t = bytesAtScore(kept->score, [&](int q) { return cjpegAt(photo, cjpeg, q, false); });
                if (t) {
                    vsTurboDefaults.add(double(kept->bytes) / *t);
                    if (!perPhoto.isEmpty())
                        std::printf("  %-20s vs cjpeg defaults %.3f\n", qPrintable(photo.name), double(kept->bytes) / *t);
                }
            }
            if (!cjpegli.isEmpty()) {
                const auto t = bytesAtScore(kept->score, [&](int q) {
                    return scoreTool(photo, cjpegli, {photo.png, out, QStringLiteral("-q"), QString::number(q),
                        QStringLiteral("--chroma_subsampling=420"), QStringLiteral("-p"), QStringLiteral("2")}, out, false);
                });
                if (t)
                    vsJpegli.add(double(kept->bytes) / *t);
            }
            if (!sharp.isEmpty()) {
                const auto t = bytesAtScore(kept->score, [&](int q) { return mozjpegAt(photo, node, sharp, q); });
                if (t)
                    vsMoz.add(double(kept->bytes) / *t);
            }
        }
    }
    state.counters["photos"] = n;
    state.counters["kept_jpegli"] = keptJpegli;
    state.counters["vs_libjpeg_turbo"] = vsTurbo.value();
    state.counters["vs_cjpeg_defaults"] = vsTurboDefaults.value();
    state.counters["vs_cjpegli"] = vsJpegli.value();
    state.counters["vs_mozjpeg"] = vsMoz.value();
    std::printf("JPEG %-4s: jpegli kept %d of %d, platform kept %d; mean SSIMULACRA2 %.2f (the platform files' alone %.2f); kept/platform %.3f;"
                " bytes vs cjpeg defaults %.3f (%d), vs cjpeg -optimize -progressive %.3f (%d), vs cjpegli %.3f (%d), vs MozJPEG %s (%d); kept scores below the"
                " platform file's: %d\n",
        qPrintable(settingName(setting)), keptJpegli, n, n - keptJpegli, n ? keptScores / n : 0.0,
        platformScored ? platformScores / platformScored : 0.0, keptOverPlatform.value(),
        vsTurboDefaults.value(), vsTurboDefaults.count, vsTurbo.value(), vsTurbo.count, vsJpegli.value(), vsJpegli.count,
        sharp.isEmpty() ? "not measured" : qPrintable(QString::number(vsMoz.value(), 'f', 3)), vsMoz.count, platformBelowJpegli);
    std::printf("JPEG %-4s log sums (to combine runs): cjpeg defaults %.4f/%d, cjpeg -optimize -progressive %.4f/%d,"
                " cjpegli %.4f/%d, MozJPEG %.4f/%d, kept/platform %.4f/%d\n",
        qPrintable(settingName(setting)), vsTurboDefaults.logSum, vsTurboDefaults.count, vsTurbo.logSum, vsTurbo.count,
        vsJpegli.logSum, vsJpegli.count, vsMoz.logSum, vsMoz.count, keptOverPlatform.logSum, keptOverPlatform.count);
    std::fflush(stdout);
}

// The target-size presets: the file the search settles on against the tools' files of the same
// size. The photo set is small (most photographs are well under the presets' long edges), so the
// preset's target is scaled to the photo: the same bytes per pixel as the target over a 3:2
// picture at the preset's long edge. Printed: the mean SSIMULACRA2 of our files and of each tool's
// file of the same bytes (read off its rate-quality curve), and how often ours scores higher.
void BM_TargetSizeAgainstTools(benchmark::State& state)
{
    static const char* presets[] = {"email", "mls"};
    const QString id = QString::fromLatin1(presets[state.range(0)]);
    const QString cjpeg = tool(QStringLiteral("cjpeg"));
    const QString node = tool(QStringLiteral("node"));
    const QString sharp = sharpScript();
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || photos().empty() || cjpeg.isEmpty()) {
        state.SkipWithError("needs ssimulacra2, cjpeg and photographs: run scripts/install-deps --bench");
        return;
    }
    const CompressionSettings preset = Preset::withID(id)->settings();
    const double longEdge = preset.maxLongEdge > 0 ? preset.maxLongEdge : kLongEdge;
    const double bytesPerPixel = double(preset.targetBytes) / (longEdge * std::round(longEdge * 2 / 3));
    struct Tally {
        double sum = 0;
        int n = 0, oursHigher = 0;
    } ours, turbo, turboDefaults, moz;
    int jpegliKept = 0, reached = 0, n = 0;
    for (auto _ : state) {
        for (const Photo& photo : photos()) {
            CompressionSettings settings = preset;
            settings.targetBytes = qint64(std::llround(bytesPerPixel * photo.picture.width * photo.picture.height));
            const auto file = keptFile(photo, settings);
            if (!file)
                continue;
            const Scored* kept = &file->second;
            ++n;
            jpegliKept += file->first.usedJpegli ? 1 : 0;
            reached += kept->bytes <= settings.targetBytes ? 1 : 0;
            const auto against = [&](Tally& tally, const std::function<std::optional<Scored>(int)>& encodeAndScore) {
                const auto score = scoreAtBytes(ladderCurve(encodeAndScore), double(kept->bytes));
                if (!score)
                    return QStringLiteral("-");
                tally.sum += *score;
                ++tally.n;
                tally.oursHigher += kept->score > *score ? 1 : 0;
                return QString::number(*score, 'f', 1);
            };
            const QString t = against(turbo, [&](int q) { return cjpegAt(photo, cjpeg, q, true); });
            const QString d = against(turboDefaults, [&](int q) { return cjpegAt(photo, cjpeg, q, false); });
            QString m = QStringLiteral("-");
            if (!sharp.isEmpty())
                m = against(moz, [&](int q) { return mozjpegAt(photo, node, sharp, q); });
            ours.sum += kept->score;
            ++ours.n;
            std::printf("  %-20s %s %lld B (target %lld) at %.1f; same bytes: cjpeg %s, cjpeg -optimize -progressive %s, MozJPEG %s\n",
                qPrintable(photo.name), file->first.usedJpegli ? "jpegli  " : "platform", (long long)kept->bytes,
                (long long)settings.targetBytes, kept->score, qPrintable(d), qPrintable(t), qPrintable(m));
        }
    }
    const auto mean = [](const Tally& t) { return t.n ? t.sum / t.n : 0.0; };
    std::printf("%s: %d photos, target reached %d, jpegli kept %d; mean SSIMULACRA2 ours %.2f; at the same bytes cjpeg %.2f"
                " (ours higher %d of %d), cjpeg -optimize -progressive %.2f (%d of %d), MozJPEG %.2f (%d of %d)\n",
        qPrintable(id), n, reached, jpegliKept, mean(ours), mean(turboDefaults), turboDefaults.oursHigher, turboDefaults.n,
        mean(turbo), turbo.oursHigher, turbo.n, mean(moz), moz.oursHigher, moz.n);
    std::fflush(stdout);
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t m = values.size() / 2;
    return values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

// jpegli's file at a setting as the pipeline makes it, and its score.
std::optional<Scored> jpegliAt(const Photo& photo, double setting, ChromaSubsampling chroma)
{
    return cached(QStringLiteral("jpegli|%1|%2|%3").arg(photo.png).arg(setting).arg(int(chroma)), [&] {
        const auto file = JpegliCodec::encode(photo.picture, true, chroma, setting);
        return file ? scoreBytes(photo, *file, "jpegli.jpg", false) : std::nullopt;
    });
}

void BM_JpegEqualLook(benchmark::State& state)
{
    const double setting = state.range(0) / 100.0;
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || photos().empty()) {
        state.SkipWithError("needs ssimulacra2 and photographs: run scripts/install-deps --bench");
        return;
    }
    std::vector<double> qualities, jpegliScores, mappedScores;
    GeoMean jpegliOverPlatform;
    for (auto _ : state) {
        for (const Photo& photo : photos()) {
            const ChromaSubsampling chroma = JpegliCodec::chroma(photo.picture, ChromaSubsampling::automatic);
            const auto jpegli = jpegliAt(photo, setting, chroma);
            if (!jpegli)
                continue;
            JpegEncoder::Options options;
            options.quality = Codec::imageIOQuality(setting);
            options.chroma = chroma;
            const auto platformAt = [&](int q) {
                if (q == 0)
                    q = JpegEncoder::libjpegQuality(options.quality);
                return cached(QStringLiteral("platform|%1|%2|%3").arg(photo.png).arg(q).arg(int(chroma)), [&] {
                    options.fixedLibjpegQuality = q;
                    return scoreBytes(photo, JpegEncoder::encode(photo.picture, options, {}), "platform.jpg", false);
                });
            };
            const auto equal = lowestReaching(1, 100, jpegli->score, platformAt);
            qualities.push_back(equal ? equal->quality : 100);
            jpegliScores.push_back(jpegli->score);
            if (equal)
                jpegliOverPlatform.add(double(jpegli->bytes) / double(equal->bytes));
            if (const auto mapped = platformAt(0))
                mappedScores.push_back(mapped->score);
        }
    }
    state.counters["equal_look_q"] = median(qualities);
    state.counters["mapped_q"] = JpegEncoder::libjpegQuality(Codec::imageIOQuality(setting));
    std::printf("JPEG equal look at %.2f: libjpeg quality median %.0f (min %.0f, max %.0f), mapped %d; median SSIMULACRA2"
                " jpegli %.1f, platform as mapped %.1f; jpegli bytes / platform bytes at equal look %.3f\n",
        setting, median(qualities), qualities.empty() ? 0.0 : *std::min_element(qualities.begin(), qualities.end()),
        qualities.empty() ? 0.0 : *std::max_element(qualities.begin(), qualities.end()),
        JpegEncoder::libjpegQuality(Codec::imageIOQuality(setting)), median(jpegliScores), median(mappedScores),
        jpegliOverPlatform.value());
}

// Our platform encoder's file at a libjpeg quality with one pair of base tables, scored.
std::optional<Scored> platformWith(const Photo& photo, ChromaSubsampling chroma, QuantTables::Set tables, int quality)
{
    return cached(QStringLiteral("tables|%1|%2|%3|%4").arg(photo.png).arg(int(chroma)).arg(int(tables)).arg(quality),
        [&] {
            JpegEncoder::Options options;
            options.chroma = chroma;
            options.tables = tables;
            options.fixedLibjpegQuality = quality;
            return scoreBytes(photo, JpegEncoder::encode(photo.picture, options, {}), "tables.jpg", false);
        });
}

// Which base tables make the platform file smallest at equal SSIMULACRA2: each table pair's
// rate-quality curve on every photo, read at the score of jpegli's file at a few settings, against
// the standard's tables at the same score. Then the file at that equal-look quality goes through
// the pipeline's look check against jpegli's file: how often jpegli would be kept.
void BM_PlatformTables(benchmark::State& state)
{
    const auto tables = QuantTables::Set(state.range(0));
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || photos().empty()) {
        state.SkipWithError("needs ssimulacra2 and photographs: run scripts/install-deps --bench");
        return;
    }
    static const int qualities[] = {30, 45, 60, 72, 82, 90, 95, 98};
    static const double settings[] = {0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95};
    for (auto _ : state) {
        for (const double setting : settings) {
            GeoMean vsAnnexK, jpegliOverPlatform;
            std::vector<double> equalQ;
            int n = 0, smaller = 0, passes = 0;
            for (const Photo& photo : photos()) {
                const ChromaSubsampling chroma = JpegliCodec::chroma(photo.picture, ChromaSubsampling::automatic);
                const auto jpegli = jpegliAt(photo, setting, chroma);
                if (!jpegli)
                    continue;
                const auto curveOf = [&](QuantTables::Set set) {
                    std::vector<Scored> curve;
                    for (const int q : qualities) {
                        if (auto s = platformWith(photo, chroma, set, q)) {
                            s->quality = q;
                            curve.push_back(*s);
                        }
                    }
                    return curve;
                };
                const auto ours = onCurve(curveOf(tables), jpegli->score);
                const auto standard = onCurve(curveOf(QuantTables::Set::annexK), jpegli->score);
                if (!ours)
                    continue;
                ++n;
                if (standard)
                    vsAnnexK.add(ours->first / standard->first);
                const int q = std::min(100, int(std::ceil(ours->second)));
                equalQ.push_back(q);
                JpegEncoder::Options options;
                options.chroma = chroma;
                options.tables = tables;
                options.fixedLibjpegQuality = q;
                const QByteArray platform = JpegEncoder::encode(photo.picture, options, {});
                const auto file = JpegliCodec::encode(photo.picture, true, chroma, setting);
                if (platform.isEmpty() || !file)
                    continue;
                jpegliOverPlatform.add(double(file->size()) / double(platform.size()));
                if (file->size() < platform.size()) {
                    ++smaller;
                    passes += JpegliCodec::looksTheSame(*file, platform, photo.picture) ? 1 : 0;
                }
            }
            std::printf("tables %-17s at %.2f: bytes vs annex-k at equal SSIMULACRA2 %.3f (%d); libjpeg q"
                        " median %.0f; jpegli/platform %.3f, jpegli smaller %d of %d, kept by the look check %d\n",
                QuantTables::name(tables), setting, vsAnnexK.value(), vsAnnexK.count, median(equalQ),
                jpegliOverPlatform.value(), smaller, n, passes);
            std::fflush(stdout);
        }
    }
}

void BM_HeicEqualLook(benchmark::State& state)
{
    const double setting = state.range(0) / 100.0;
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || photos().empty()) {
        state.SkipWithError("needs ssimulacra2 and photographs: run scripts/install-deps --bench");
        return;
    }
    std::vector<double> qualities, targets, mappedScores;
    for (auto _ : state) {
        for (const Photo& photo : photos()) {
            const auto jpegli = jpegliAt(photo, setting, JpegliCodec::chroma(photo.picture, ChromaSubsampling::automatic));
            if (!jpegli)
                continue;
            HeicEncoder::Options options;
            options.quality = Codec::imageIOQuality(setting);
            const auto heicAt = [&](int q) {
                if (q == 0)
                    q = HeicEncoder::x265Quality(options.quality);
                return cached(QStringLiteral("heic|%1|%2").arg(photo.png).arg(q), [&] {
                    options.fixedX265Quality = q;
                    return scoreBytes(photo, HeicEncoder::encode(photo.picture, options, {}), "heic.heic", true);
                });
            };
            const auto equal = lowestReaching(1, 100, jpegli->score, heicAt);
            qualities.push_back(equal ? equal->quality : 100);
            targets.push_back(jpegli->score);
            if (const auto mapped = heicAt(0))
                mappedScores.push_back(mapped->score);
        }
    }
    state.counters["equal_look_q"] = median(qualities);
    state.counters["mapped_q"] = HeicEncoder::x265Quality(Codec::imageIOQuality(setting));
    std::printf("HEIC equal look at %.2f: x265 quality median %.0f (min %.0f, max %.0f), mapped %d; median SSIMULACRA2"
                " of jpegli's JPEG %.1f, HEIC as mapped %.1f\n",
        setting, median(qualities), qualities.empty() ? 0.0 : *std::min_element(qualities.begin(), qualities.end()),
        qualities.empty() ? 0.0 : *std::max_element(qualities.begin(), qualities.end()),
        HeicEncoder::x265Quality(Codec::imageIOQuality(setting)), median(targets), median(mappedScores));
}

void BM_ArchiveHeicGrowth(benchmark::State& state)
{
    const int sourceQuality = int(state.range(0));
    const QString cjpeg = tool(QStringLiteral("cjpeg"));
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || cjpeg.isEmpty() || photos().empty()) {
        state.SkipWithError("needs ssimulacra2, cjpeg and photographs: run scripts/install-deps --bench");
        return;
    }
    const CompressionSettings archive = Preset::withID(QStringLiteral("archive"))->settings();
    CompressionSettings lossless;
    lossless.format = OutputFormat::png;
    lossless.effort = EncoderEffort::fast;
    lossless.reducePNGColours = false;
    const std::vector<int> sweep{45, 50, 55, 58, 60, 62, 64, 66, 68, 70, 75};
    std::map<int, int> grewAt;
    std::map<int, std::vector<double>> scoresAt, ratiosAt;
    int grew = 0, n = 0;
    std::vector<double> mappedRatios;
    for (auto _ : state) {
        for (const Photo& photo : photos()) {
            const QString jpeg = scratch("camera.jpg");
            if (!run(cjpeg, {QStringLiteral("-quality"), QString::number(sourceQuality), QStringLiteral("-outfile"), jpeg, photo.ppm}).ok)
                continue;
            const qint64 jpegBytes = QFileInfo(jpeg).size();
            const auto heic = Codec::encode(jpeg, archive, CropChoice::centred(), {}, {}, 0);
            // The JPEG as decoded is the reference: the archive should look like what it was given.
            const auto reference = Codec::encode(jpeg, lossless, CropChoice::centred(), {}, {}, 0);
            const auto decoded = ImageSource::open(jpeg);
            const auto picture = decoded ? decoded->decode() : std::nullopt;
            const QString referencePng = scratch("camera.png");
            if (!heic || !reference || !picture || !write(referencePng, reference.value().data))
                continue;
            ++n;
            mappedRatios.push_back(double(heic.value().data.size()) / double(jpegBytes));
            grew += heic.value().data.size() >= jpegBytes ? 1 : 0;
            for (const int q : sweep) {
                HeicEncoder::Options options;
                options.fixedX265Quality = q;
                const QByteArray bytes = HeicEncoder::encode(*picture, options, {});
                const QString path = scratch("archive.heic");
                if (bytes.isEmpty() || !write(path, bytes))
                    continue;
                grewAt[q] += bytes.size() >= jpegBytes ? 1 : 0;
                ratiosAt[q].push_back(double(bytes.size()) / double(jpegBytes));
                if (const auto score = ssimulacra2(referencePng, path, true))
                    scoresAt[q].push_back(*score);
            }
        }
    }
    state.counters["grew"] = n ? double(grew) / n : 0;
    std::printf("archive HEIC from JPEG q%d: %d of %d grew as mapped (x265 %d), median bytes HEIC/JPEG %.3f\n",
        sourceQuality, grew, n, HeicEncoder::x265Quality(Codec::imageIOQuality(archive.quality)), median(mappedRatios));
    for (const int q : sweep)
        std::printf("  x265 %d: %d of %d grew, median bytes HEIC/JPEG %.3f, median SSIMULACRA2 against the JPEG %.1f\n",
            q, grewAt[q], n, median(ratiosAt[q]), median(scoresAt[q]));
    std::fflush(stdout);
}

void BM_OtherFormatsAgainstTools(benchmark::State& state)
{
    const auto format = OutputFormat(state.range(0));
    const int setting = int(state.range(1));
    const bool likeOurs = state.range(2) != 0;
    if (tool(QStringLiteral("ssimulacra2")).isEmpty() || photos().empty()) {
        state.SkipWithError("needs ssimulacra2 and photographs: run scripts/install-deps --bench");
        return;
    }
    QString program, out = scratch(format == OutputFormat::webp ? "tool.webp" : format == OutputFormat::avif ? "tool.avif" : "tool.jxl");
    std::function<QStringList(const Photo&, int)> arguments;
    switch (format) {
    case OutputFormat::webp:
        program = tool(QStringLiteral("cwebp"));
        arguments = [&](const Photo& p, int q) { return QStringList{QStringLiteral("-quiet"), QStringLiteral("-q"), QString::number(q), p.png, QStringLiteral("-o"), out}; };
        break;
    case OutputFormat::avif:
        program = tool(QStringLiteral("avifenc"));
        arguments = [&](const Photo& p, int q) {
            const int quantizer = ((100 - q) * 63 + 50) / 100;
            QStringList a{QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("-s"), QStringLiteral("6"),
                QStringLiteral("--min"), QString::number(quantizer), QStringLiteral("--max"), QString::number(quantizer)};
            if (likeOurs)
                a << QStringLiteral("--yuv") << QStringLiteral("420") << QStringLiteral("--range") << QStringLiteral("limited");
            return a << p.png << out;
        };
        break;
    default:
        program = tool(QStringLiteral("cjxl"));
        arguments = [&](const Photo& p, int q) {
            return QStringList{p.png, out, QStringLiteral("-q"), QString::number(q), QStringLiteral("-e"), QStringLiteral("7"),
                QStringLiteral("--num_threads=0"), QStringLiteral("--quiet")};
        };
        break;
    }
    if (program.isEmpty()) {
        state.SkipWithError("the format's own command-line encoder is not installed");
        return;
    }
    const bool decodeFirst = format != OutputFormat::jxl;
    GeoMean ratio;
    double ours = 0;
    int n = 0;
    for (auto _ : state) {
        for (const Photo& photo : photos()) {
            CompressionSettings s;
            s.format = format;
            s.quality = setting / 100.0;
            const auto result = Codec::encode(photo.png, s, CropChoice::centred(), {}, {}, 0);
            if (!result)
                continue;
            const auto kept = scoreBytes(photo, result.value().data, "ours.out", decodeFirst);
            if (!kept)
                continue;
            ++n;
            ours += kept->score;
            const auto t = lowestReaching(1, 100, kept->score,
                [&](int q) { return scoreTool(photo, program, arguments(photo, q), out, decodeFirst); });
            if (t)
                ratio.add(double(kept->bytes) / double(t->bytes));
        }
    }
    state.counters["vs_tool"] = ratio.value();
    std::printf("%s %.2f: mean SSIMULACRA2 %.1f over %d photos; bytes vs %s%s %.3f (%d reached)\n",
        qPrintable(OutputFormat(format) == OutputFormat::webp ? QStringLiteral("WebP") : format == OutputFormat::avif ? QStringLiteral("AVIF") : QStringLiteral("JPEG XL")),
        setting / 100.0, n ? ours / n : 0.0, n, qPrintable(QFileInfo(program).fileName()), likeOurs ? " (4:2:0, limited)" : "",
        ratio.value(), ratio.count);
}

}

// 0 stands for the web preset.
BENCHMARK(BM_KeptJpegAgainstTools)->ArgName("setting")->Arg(50)->Arg(60)->Arg(70)->Arg(75)->Arg(80)->Arg(85)->Arg(90)->Arg(0)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_TargetSizeAgainstTools)->ArgName("preset")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_JpegEqualLook)->ArgName("setting")->DenseRange(30, 100, 10)->Arg(75)->Arg(85)->Arg(95)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_PlatformTables)->ArgName("tables")->DenseRange(0, int(QuantTables::all.size()) - 1)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HeicEqualLook)->ArgName("setting")->Arg(50)->Arg(60)->Arg(70)->Arg(75)->Arg(80)->Arg(85)->Arg(90)->Arg(95)->Arg(100)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_ArchiveHeicGrowth)->ArgName("jpeg_quality")->Arg(85)->Arg(90)->Arg(95)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_OtherFormatsAgainstTools)->ArgNames({"format", "setting", "like_ours"})
    ->Apply([](benchmark::internal::Benchmark* b) {
        for (const OutputFormat format : {OutputFormat::webp, OutputFormat::avif, OutputFormat::jxl})
            for (const int setting : {50, 60, 70, 75, 80, 85, 90}) {
                b->Args({int(format), setting, 0});
                if (format == OutputFormat::avif)
                    b->Args({int(format), setting, 1});
            }
    })
    ->Iterations(1)->Unit(benchmark::kSecond);
