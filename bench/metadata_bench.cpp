// What one output's metadata costs, and whether the XMP lock it takes makes outputs wait on each
// other. Every JPEG and HEIC output with IPTC fields encodes them as XMP too, under the one lock
// that Exiv2's XMP side needs (Platform/ImageIO/Exiv2Setup.h). Run with one thread and with as
// many as the engine's automatic pool: the time per call, set against a picture job of seconds,
// shows what the lock can cost at most; the lock-held share shows how much of it is serial.
#include "BrevixCore/Pipeline/PlatformEncoders/MetadataBlocks.h"
#include "Platform/ImageIO/ImageProperties.h"

#include <benchmark/benchmark.h>

#include <QVariantMap>

namespace {

QVariantMap properties()
{
    QVariantMap iptc;
    iptc.insert(ImageProperty::iptcByline, QVariantList { QStringLiteral("Ada Example") });
    iptc.insert(ImageProperty::iptcKeywords,
                QVariantList { QStringLiteral("harbour"), QStringLiteral("evening"), QStringLiteral("boats") });
    iptc.insert(ImageProperty::iptcCity, QStringLiteral("Porto"));
    iptc.insert(ImageProperty::iptcCaptionAbstract, QStringLiteral("Boats in the harbour at dusk"));
    QVariantMap all;
    all.insert(ImageProperty::iptcDictionary, iptc);
    return all;
}

void BM_MetadataBlocksWithIptc(benchmark::State& state)
{
    const QVariantMap input = properties();
    qsizetype bytes = 0;
    for (auto _ : state) {
        const MetadataBlocks blocks = MetadataBlocks::from(input);
        bytes = blocks.xmp.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["xmp_bytes"] = double(bytes);
}

}

BENCHMARK(BM_MetadataBlocksWithIptc)->Unit(benchmark::kMicrosecond)->Threads(1)->Threads(7)->UseRealTime();
