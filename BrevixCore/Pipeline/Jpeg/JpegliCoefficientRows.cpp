#include "BrevixCore/Pipeline/Jpeg/JpegliCoefficientRows.h"

#include "Platform/ImageIO/JpegCoefficients.h"
#include "bridges/jpegli_bridge.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Where each of a block's coefficients in zig-zag order sits in the block's rows.
constexpr std::array<int, 64> naturalOrder{
    0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
    41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
    30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
};

// The other way round: where each coefficient of the block's rows sits in zig-zag order.
constexpr std::array<int, 64> zigZagOrder = [] {
    std::array<int, 64> order{};
    for (int k = 0; k < 64; ++k)
        order[size_t(naturalOrder[size_t(k)])] = k;
    return order;
}();

// One block from zig-zag order to the rows' order, written in order and fully unrolled: the copy
// runs over every kept block of the picture.
void unZigZag(const std::int16_t* source, std::int16_t* target)
{
#pragma GCC unroll 64
    for (int i = 0; i < 64; ++i)
        target[i] = source[zigZagOrder[size_t(i)]];
}

int roundedUp(int value, int unit)
{
    return (value + unit - 1) / unit * unit;
}

// Called from inside the bridge's encode, which jpegli may leave by a jump: nothing is thrown
// through it, and a failure leaves no rows.
void made(void* context, const JpegliCoefficients* coefficients) noexcept
{
    auto* into = static_cast<JpegCoefficients*>(context);
    try {
        JpegliCoefficientRows::keep(*into, *coefficients);
    } catch (...) {
        into->components.clear();
    }
}

}

void JpegliCoefficientRows::askFor(JpegliEncodeRequest& request, JpegCoefficients* into)
{
    if (!into || into->wanted.isEmpty())
        return;
    into->components.clear();
    request.coefficientsMade = made;
    request.coefficientsContext = into;
}

bool JpegliCoefficientRows::keep(JpegCoefficients& into, const JpegliCoefficients& made)
{
    into.components.clear();
    const int groups = int(made.iMCURows);
    if (into.wanted.isEmpty() || made.components < 1 || made.components > 4 || made.maxVerticalSampling < 1 || groups < 1)
        return false;
    const std::vector<char> keep = JpegCoefficients::groupsToKeep(into.wanted, made.maxVerticalSampling * 8, groups);
    std::vector<JpegCoefficients::Component> components(size_t(made.components));
    for (int ci = 0; ci < made.components; ++ci) {
        const auto& from = made.component[ci];
        const int across = int(from.blocksPerRow);
        const int down = int(from.rows);
        if (from.horizontalSampling < 1 || from.verticalSampling < 1 || across < 1 || down < 1)
            return false;
        JpegCoefficients::Component& kept = components[size_t(ci)];
        kept.blocksPerRow = roundedUp(across, from.horizontalSampling);
        kept.rows = roundedUp(down, from.verticalSampling);
        kept.horizontalSampling = from.horizontalSampling;
        kept.verticalSampling = from.verticalSampling;
        std::copy(std::begin(from.quantisation), std::end(from.quantisation), kept.quantisation.begin());
        if (kept.rows != groups * from.verticalSampling)
            return false;
        kept.keepRowsOf(keep);
        for (int r = 0; r < kept.rows; ++r) {
            if (kept.rowAt[size_t(r)] < 0)
                continue;
            std::int16_t* target = kept.blocks.get() + kept.rowAt[size_t(r)];
            int copied = 0;
            if (r < down) {
                const std::int16_t* source = jpegli_bridge_coefficient_row(&made, ci, std::uint32_t(r));
                if (!source)
                    return false;
                for (; copied < across; ++copied, source += JpegCoefficients::blockSize, target += JpegCoefficients::blockSize)
                    unZigZag(source, target);
            }
            std::memset(target, 0, size_t(kept.blocksPerRow - copied) * JpegCoefficients::blockSize * sizeof(std::int16_t));
        }
    }
    into.components = std::move(components);
    return true;
}
