// The platform JPEG encoder's progressive scans writer alone, on one thread: the ten scans of a
// 2560x1600 picture at 4:2:0 (the colour script of the encoder), from coefficient arrays made
// to look like a photograph's at the web preset's quality (DC values that wander, AC values
// that thin out and shrink along the zigzag order). Arg 0 forces the SSE2 form, arg 1 the
// widest the processor runs. Run pinned (`taskset -c N`) for figures that compare.
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kZigzag[64] = { 0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5, 12, 19, 26, 33, 40, 48, 41, 34, 27,
    20, 13, 6, 7, 14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39,
    46, 53, 60, 61, 54, 47, 55, 62, 63 };

struct Arrays {
    std::vector<std::vector<std::int16_t>> coefficients;
    ProgressiveScans::Frame frame;
};

ProgressiveScans::Scan scan(std::initializer_list<int> components, int ss, int se, int ah, int al)
{
    ProgressiveScans::Scan s;
    s.count = int(components.size());
    int i = 0;
    for (const int c : components)
        s.components[size_t(i++)] = c;
    s.Ss = ss;
    s.Se = se;
    s.Ah = ah;
    s.Al = al;
    return s;
}

Arrays photographLike(int width, int height)
{
    Arrays a;
    a.frame.width = width;
    a.frame.height = height;
    std::mt19937 random(125);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3; ++i) {
        const int sampling = i == 0 ? 2 : 1;
        const int across = (width + 15) / 16 * sampling;
        const int down = (height + 15) / 16 * sampling;
        std::vector<std::int16_t> blocks(size_t(across) * size_t(down) * 64);
        int dc = 0;
        for (size_t b = 0; b < blocks.size() / 64; ++b) {
            std::int16_t* block = blocks.data() + b * 64;
            // Busy and flat stretches, as a photograph has.
            const double detail = (b / 97) % 3 == 0 ? 0.15 : 1.0;
            dc = std::clamp(dc + int(random() % 21) - 10, -400, 400);
            block[0] = std::int16_t(dc);
            for (int k = 1; k < 64; ++k) {
                const double density = detail * (i == 0 ? 0.9 : 0.5) * std::exp(-k / (i == 0 ? 7.0 : 3.0));
                if (unit(random) < density) {
                    const int magnitude = 1 + int(-std::log(1.0 - unit(random)) * 24.0 / k);
                    block[kZigzag[k]] = std::int16_t(random() % 2 ? magnitude : -magnitude);
                }
            }
        }
        ProgressiveScans::Component c;
        c.id = i + 1;
        c.horizontalSampling = c.verticalSampling = sampling;
        c.quantTable = c.dcTable = c.acTable = i ? 1 : 0;
        c.widthInBlocks = (width * sampling + 15) / 16;
        c.heightInBlocks = (height * sampling + 15) / 16;
        a.coefficients.push_back(std::move(blocks));
        for (int r = 0; r < down; ++r)
            c.rows.push_back(a.coefficients.back().data() + size_t(r) * size_t(across) * 64);
        a.frame.components.push_back(std::move(c));
    }
    for (auto& table : a.frame.quantTables)
        table.fill(4);
    a.frame.scans = { scan({ 0, 1, 2 }, 0, 0, 0, 1), scan({ 0 }, 1, 5, 0, 2), scan({ 2 }, 1, 63, 0, 1), scan({ 1 }, 1, 63, 0, 1),
        scan({ 0 }, 6, 63, 0, 2), scan({ 0 }, 1, 63, 2, 1), scan({ 0, 1, 2 }, 0, 0, 1, 0), scan({ 2 }, 1, 63, 1, 0),
        scan({ 1 }, 1, 63, 1, 0), scan({ 0 }, 1, 63, 1, 0) };
    return a;
}

void Scans(benchmark::State& state)
{
    if (state.range(0) != 0 && !ProgressiveScans::runs(ProgressiveScans::Lanes::avx512)) {
        state.SkipWithError("this processor runs only the SSE2 form");
        return;
    }
    ProgressiveScans::force(state.range(0) != 0 ? ProgressiveScans::Lanes::avx512 : ProgressiveScans::Lanes::sse2);
    const Arrays arrays = photographLike(2560, 1600);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        const auto outcome = ProgressiveScans::write(
            arrays.frame,
            [&](const std::uint8_t*, std::size_t length) {
                bytes += length;
                return true;
            },
            {});
        benchmark::DoNotOptimize(outcome);
    }
    state.counters["bytes"] = double(bytes);
    ProgressiveScans::force(std::nullopt);
}

}

BENCHMARK(Scans)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
