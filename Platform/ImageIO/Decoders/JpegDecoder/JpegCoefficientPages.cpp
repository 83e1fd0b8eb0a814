#include "Platform/ImageIO/Decoders/JpegDecoder/JpegCoefficientPages.h"

// After jpeglib.h (JpegSession.h): the coefficient controller's arrays and the memory manager.
#include <jpegint.h>

#include <algorithm>

#include <sys/mman.h>
#include <unistd.h>

namespace JpegDecoder {

std::optional<CoefficientPages> CoefficientPages::of(Session& s)
{
    jpeg_decompress_struct& cinfo = s.cinfo;
    JBLOCKROW firsts[MAX_COMPONENTS] = {};
    if (!cinfo.coef->coef_arrays || cinfo.num_components > MAX_COMPONENTS || !firstRows(s, firsts))
        return std::nullopt;
    CoefficientPages pages;
    pages.m_groups = int(cinfo.total_iMCU_rows);
    for (int ci = 0; ci < cinfo.num_components; ++ci) {
        const jpeg_component_info& c = cinfo.comp_info[ci];
        // The arrays' own sizes (libjpeg's coefficient controller rounds both sides up to
        // whole sampling units); each is one block of memory, rows one after the other.
        const std::uintptr_t blocksPerRow = roundedUp(c.width_in_blocks, c.h_samp_factor);
        const std::uintptr_t rows = roundedUp(c.height_in_blocks, c.v_samp_factor);
        const std::uintptr_t bytes = rows * blocksPerRow * sizeof(JBLOCK);
        // libjpeg makes an array of several blocks once it outgrows its largest allocation (about
        // a gigabyte; today's pixel limit keeps every array at half that): past the bound below
        // the rows are not known to lie one after the other, and nothing is made present.
        constexpr std::uintptr_t oneBlockAtMost = std::uintptr_t(512) << 20;
        if (bytes > oneBlockAtMost)
            return std::nullopt;
        pages.m_arrays.push_back({ reinterpret_cast<std::uintptr_t>(firsts[ci]),
                                   std::uintptr_t(c.v_samp_factor) * blocksPerRow * sizeof(JBLOCK), bytes });
    }
    return pages;
}

void CoefficientPages::faultInAhead(const ReadSoFar& progress) const
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    // About a megabyte of a colour photograph's arrays a step.
    constexpr int groupsAStep = 4;
    for (int group = 0; group < m_groups; group += groupsAStep) {
        if (progress.over())
            return;
        // Never behind the reading: what it has reached is there already.
        group = std::max(group, progress.rows());
        for (const Array& array : m_arrays) {
            const std::uintptr_t from = (array.first + std::uintptr_t(group) * array.groupBytes + page - 1) & ~(page - 1);
            const std::uintptr_t to = std::min(array.first + std::uintptr_t(group + groupsAStep) * array.groupBytes,
                                               array.first + array.bytes) & ~(page - 1);
            if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
                return; // a kernel without it
        }
    }
}

void CoefficientPages::faultInFromTheEnd(const std::atomic<bool>& over) const
{
    static const std::uintptr_t page = std::uintptr_t(sysconf(_SC_PAGESIZE));
    constexpr std::uintptr_t step = std::uintptr_t(1) << 20;
    for (auto array = m_arrays.crbegin(); array != m_arrays.crend(); ++array) {
        const std::uintptr_t start = (array->first + page - 1) & ~(page - 1);
        for (std::uintptr_t to = (array->first + array->bytes) & ~(page - 1); to > start;) {
            if (over.load())
                return;
            const std::uintptr_t from = to - start > step ? to - step : start;
            if (madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE) != 0)
                return; // a kernel without it
            to = from;
        }
    }
}

std::uintptr_t CoefficientPages::roundedUp(JDIMENSION value, int unit)
{
    return (std::uintptr_t(value) + std::uintptr_t(unit) - 1) / std::uintptr_t(unit) * std::uintptr_t(unit);
}

bool CoefficientPages::firstRows(Session& s, JBLOCKROW* firsts)
{
    if (setjmp(s.error.jump))
        return false;
    for (int ci = 0; ci < s.cinfo.num_components; ++ci)
        firsts[ci] = *s.cinfo.mem->access_virt_barray(reinterpret_cast<j_common_ptr>(&s.cinfo),
                                                      s.cinfo.coef->coef_arrays[ci], 0, 1, TRUE);
    return true;
}

bool readScansIntoPresentPages(Session& s)
{
    const std::optional<CoefficientPages> pages = CoefficientPages::of(s);
    std::atomic<bool> over{false};
    bool read = false;
    SpareCores::both(
        [&] {
            read = readScans(s);
            over = true;
        },
        [&] {
            if (pages)
                pages->faultInFromTheEnd(over);
        });
    return read;
}

}
