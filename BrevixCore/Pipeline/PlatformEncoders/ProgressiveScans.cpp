// The scans writer's entry point and the choice of its form. The writing is ScanWriter's
// (ProgressiveScans/ScanWriter.h): it walks each scan's blocks once, and its AC walks come in the
// SSE2 form every x86-64 processor runs and an AVX-512 form, which give the same bytes.
#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans.h"

#include "BrevixCore/Pipeline/PlatformEncoders/ProgressiveScans/ScanWriter.h"
#include "Platform/Process/FaultPoints.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <optional>

namespace {
std::atomic<int> forcedLanes { -1 };
}

bool ProgressiveScans::runs(Lanes form)
{
    if (form == Lanes::sse2)
        return true;
    // The compiler runtime's probe (which also asks whether the system saves the 512-bit
    // registers), made ready first in case this is asked during the program's static set-up.
    static const bool wide = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("bmi")
            && __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("lzcnt") && __builtin_cpu_supports("popcnt");
    }();
    return wide;
}

ProgressiveScans::Lanes ProgressiveScans::lanes()
{
    const int forced = forcedLanes.load(std::memory_order_relaxed);
    if (forced >= 0 && runs(Lanes(forced)))
        return Lanes(forced);
    return runs(Lanes::avx512) ? Lanes::avx512 : Lanes::sse2;
}

void ProgressiveScans::force(std::optional<Lanes> form)
{
    forcedLanes.store(form ? int(*form) : -1, std::memory_order_relaxed);
}

ProgressiveScans::Outcome ProgressiveScans::write(const Frame& frame, const Sink& sink, const std::function<bool()>& stopped,
                                                  std::size_t mostEntries)
{
    std::optional<ScanWriter> writer;
    try {
        FaultPoints::at("jpeg.scans.start");
        writer.emplace(frame, sink, stopped, mostEntries);
    } catch (const std::bad_alloc&) {
        return Outcome::notStarted;
    }
    Bytes& out = writer->out();
    // The quantisation tables, each once, in the components' order.
    std::array<bool, 4> sent {};
    for (const Component& c : frame.components) {
        if (sent[size_t(c.quantTable)])
            continue;
        sent[size_t(c.quantTable)] = true;
        const auto& table = frame.quantTables[size_t(c.quantTable)];
        const bool wide = std::any_of(table.begin(), table.end(), [](std::uint16_t q) { return q > 255; });
        marker(out, 0xDB, wide ? 64 * 2 + 1 + 2 : 64 + 1 + 2);
        out.push_back(std::uint8_t(c.quantTable + (wide ? 0x10 : 0)));
        for (int i = 0; i < 64; ++i) {
            const int n = kNaturalOrder[size_t(i)];
            if (wide)
                out.push_back(std::uint8_t(table[size_t(n)] >> 8));
            out.push_back(std::uint8_t(table[size_t(n)]));
        }
    }
    const int count = int(frame.components.size());
    marker(out, 0xC2, 3 * count + 8);
    out.push_back(8);
    bytes2(out, frame.height);
    bytes2(out, frame.width);
    out.push_back(std::uint8_t(count));
    for (const Component& c : frame.components) {
        out.push_back(std::uint8_t(c.id));
        out.push_back(std::uint8_t((c.horizontalSampling << 4) + c.verticalSampling));
        out.push_back(std::uint8_t(c.quantTable));
    }
    // The headers go out at once: readers of the file as it is written take them before any scan.
    if (!sink(out.data(), out.size))
        return Outcome::stopped;
    out.clear();
    for (const Scan& scan : frame.scans) {
        if ((stopped && stopped()) || !writer->scan(scan) || !sink(out.data(), out.size))
            return Outcome::stopped;
        out.clear();
    }
    out.push_back(0xFF);
    out.push_back(0xD9);
    return sink(out.data(), out.size) ? Outcome::written : Outcome::stopped;
}
