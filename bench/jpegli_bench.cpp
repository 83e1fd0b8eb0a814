// What the jpegli re-encode buys on photographs. For each photo made here and each quality
// setting, the platform encoder writes its JPEG at the mapped quality; the re-encode then offers
// jpegli's file, which is kept only when it is smaller and looks as good. Reported per run:
// the platform file's bytes and SSIM against the source, the kept file's bytes and SSIM, and
// whether jpegli's file was kept. The time measured is the whole re-encode (encode, splice,
// look check).
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Pipeline/Jpeg/JpegliCodec.h"
#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "BrevixCore/Pipeline/Quality/ImageQuality.h"
#include "Platform/ImageIO/ImageSource.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int kWidth = 1600;
constexpr int kHeight = 1067;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// Three scenes that compress like photographs: a landscape with smooth sky, a textured ground
// and mild grain; a portrait-like close-up of soft shapes with strong edges; a busy street-like
// scene of many small blocks and heavier grain.
Picture photo(int scene)
{
    Picture p = *Picture::allocate(kWidth, kHeight, Picture::Depth::eight);
    std::mt19937 random(unsigned(scene) + 11);
    std::normal_distribution<double> grain(0.0, scene == 2 ? 0.025 : 0.012);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const double u = double(x) / kWidth, v = double(y) / kHeight;
            double r, g, b;
            if (scene == 0) {
                const bool ground = v > 0.55 + 0.05 * std::sin(u * 9);
                r = ground ? 0.35 + 0.1 * std::sin(x * 0.21) * std::sin(y * 0.17) : 0.45 + 0.3 * v;
                g = ground ? 0.45 + 0.12 * std::sin(x * 0.13 + y * 0.05) : 0.6 + 0.25 * v;
                b = ground ? 0.2 : 0.95 - 0.2 * v;
            } else if (scene == 1) {
                const double d = std::hypot(u - 0.5, (v - 0.45) * 1.3);
                const double skin = d < 0.3 ? 1 - d / 0.3 : 0;
                r = 0.25 + 0.6 * std::sqrt(skin) + 0.05 * std::sin(y * 0.02);
                g = 0.2 + 0.4 * std::sqrt(skin);
                b = 0.18 + 0.3 * skin + 0.1 * u;
                if (std::abs(d - 0.3) < 0.004)
                    r = g = b = 0.1;
            } else {
                const int bx = x / 37, by = y / 29;
                const unsigned h = unsigned(bx * 73856093 ^ by * 19349663);
                r = 0.2 + 0.6 * ((h >> 3) % 100) / 100.0;
                g = 0.2 + 0.6 * ((h >> 9) % 100) / 100.0;
                b = 0.2 + 0.6 * ((h >> 15) % 100) / 100.0;
                const double shade = 0.8 + 0.2 * std::sin(x * 0.3) * std::sin(y * 0.25);
                r *= shade, g *= shade, b *= shade;
            }
            const double n = grain(random);
            uchar* px = p.row(y) + 4 * x;
            px[0] = uchar(std::lround(clamp01(r + n) * 255));
            px[1] = uchar(std::lround(clamp01(g + n) * 255));
            px[2] = uchar(std::lround(clamp01(b + n) * 255));
            px[3] = 255;
        }
    }
    return p;
}

const Picture& scenePicture(int scene)
{
    static const Picture pictures[3] = {photo(0), photo(1), photo(2)};
    return pictures[scene];
}

double ssimOf(const Picture& source, const QByteArray& jpeg)
{
    const std::optional<ImageSource> decoded = ImageSource::fromData(jpeg);
    const std::optional<Picture> picture = decoded ? decoded->decode() : std::nullopt;
    const std::optional<double> score = picture ? ImageQuality::ssim(source, *picture) : std::nullopt;
    return score.value_or(0);
}

void BM_KeptJpeg(benchmark::State& state)
{
    const Picture& source = scenePicture(int(state.range(0)));
    const double setting = double(state.range(1)) / 100;
    JpegEncoder::Options options;
    const ChromaSubsampling chroma = JpegliCodec::chroma(source, ChromaSubsampling::automatic);
    options.quality = Codec::imageIOQuality(setting);
    options.progressive = true;
    options.chroma = chroma; // as the pipeline does: one chroma choice for both encoders
    const QByteArray platform = JpegEncoder::encode(source, options, {});
    std::optional<QByteArray> kept;
    for (auto _ : state) {
        kept = JpegliCodec::reencode(source, true, chroma, platform, setting);
        benchmark::DoNotOptimize(kept);
    }
    const QByteArray& output = kept ? *kept : platform;
    state.counters["platform_bytes"] = double(platform.size());
    state.counters["platform_ssim"] = ssimOf(source, platform);
    state.counters["kept_bytes"] = double(output.size());
    state.counters["kept_ssim"] = ssimOf(source, output);
    state.counters["used_jpegli"] = kept ? 1 : 0;
    // jpegli's own file at the same setting, kept or not, to show where it stands.
    const std::optional<QByteArray> jpegli = JpegliCodec::encode(source, true, chroma, setting);
    state.counters["jpegli_bytes"] = jpegli ? double(jpegli->size()) : 0;
    state.counters["jpegli_ssim"] = jpegli ? ssimOf(source, *jpegli) : 0;
}

struct Measured {
    qint64 bytes = 0;
    double ssim = 0;
};

// The pipeline gives both encoders one chroma choice.
Measured libjpegAt(const Picture& source, double platformQuality, ChromaSubsampling chroma, int libjpegQuality)
{
    JpegEncoder::Options options;
    options.quality = platformQuality;
    options.progressive = true;
    options.chroma = chroma;
    options.fixedLibjpegQuality = libjpegQuality;
    const QByteArray file = JpegEncoder::encode(source, options, {});
    return {file.size(), ssimOf(source, file)};
}

// libjpeg-turbo at the same perceived quality as jpegli's file at a setting: the highest libjpeg
// quality whose file scores no better than jpegli's (bisection; the score rises with quality),
// and its size interpolated to jpegli's exact score. The first number is what the platform
// mapping should give at this setting so that jpegli's file always passes the look check; the
// sizes say what jpegli saves at equal SSIM.
void BM_EqualSsim(benchmark::State& state)
{
    const Picture& source = scenePicture(int(state.range(0)));
    const double setting = double(state.range(1)) / 100;
    const double platformQuality = Codec::imageIOQuality(setting);
    const ChromaSubsampling chroma = JpegliCodec::chroma(source, ChromaSubsampling::automatic);
    const std::optional<QByteArray> jpegli = JpegliCodec::encode(source, true, chroma, setting);
    if (!jpegli) {
        state.SkipWithError("jpegli failed");
        return;
    }
    const Measured candidate{jpegli->size(), ssimOf(source, *jpegli)};
    int low = 0, high = 101; // libjpeg at low scores at most the candidate's SSIM, at high above it
    Measured atLow, atHigh;
    for (auto _ : state) {
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            const Measured m = libjpegAt(source, platformQuality, chroma, mid);
            (m.ssim <= candidate.ssim ? low : high) = mid;
            (m.ssim <= candidate.ssim ? atLow : atHigh) = m;
        }
    }
    double equalBytes = double(atLow.bytes);
    if (low >= 1 && high <= 100 && atHigh.ssim > atLow.ssim)
        equalBytes += (atHigh.bytes - atLow.bytes) * (candidate.ssim - atLow.ssim) / (atHigh.ssim - atLow.ssim);
    state.counters["jpegli_bytes"] = double(candidate.bytes);
    state.counters["jpegli_ssim"] = candidate.ssim;
    state.counters["mapped_q"] = JpegEncoder::libjpegQuality(platformQuality);
    state.counters["matching_q"] = low;
    state.counters["matching_q_ssim"] = atLow.ssim;
    state.counters["libjpeg_bytes_equal_ssim"] = low >= 1 ? equalBytes : 0;
    state.counters["jpegli_saves_pct"] = low >= 1 ? 100.0 * (1 - candidate.bytes / equalBytes) : 0;
}

}

BENCHMARK(BM_EqualSsim)
    ->ArgNames({"scene", "quality"})
    ->ArgsProduct({{0, 1, 2}, {10, 20, 30, 40, 50, 60, 70, 75, 80, 85, 90, 95, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

BENCHMARK(BM_KeptJpeg)
    ->ArgNames({"scene", "quality"})
    ->ArgsProduct({{0, 1, 2}, {30, 40, 50, 60, 70, 75, 80, 85, 90, 95}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
