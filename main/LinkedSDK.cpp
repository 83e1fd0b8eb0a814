/*
 * Finds the toolkit label in the note segments of the running executable and turns it into a
 * version or a refusal. ofThisProcess has the loader walk the program headers; readMainProgram
 * passes each note segment to labelIn until one yields a label, which decode then unpacks. refusal
 * takes that result as it is, so a label that was not found also ends in a message.
 */
#include "main/LinkedSDK.h"

#include <cstring>

#include <elf.h>
#include <link.h>

namespace LinkedSDK {

Version decode(std::uint32_t packed)
{
    // 0x060402 gives major 6 and minor 4; the low byte, 2, is the patch and is dropped.
    return Version{qint64(packed >> 16), qint64((packed >> 8) & 0xFF)};
}

namespace {

std::uint32_t word(const unsigned char* at)
{
    // Copied bytewise because the address need not be aligned for a 32-bit read.
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

// `size` rounded up to `alignment`; none when that leaves the range of `limit`.
std::optional<std::size_t> padded(std::uint64_t size, std::size_t alignment, std::size_t limit)
{
    // 7 bytes at alignment 4 become 8, which a limit of 7 turns into none. The sizes come from
    // 32-bit fields, so the 64-bit sum cannot wrap.
    const std::uint64_t rounded = (size + alignment - 1) / alignment * alignment;
    if (size > limit || rounded > limit)
        return std::nullopt;
    return std::size_t(rounded);
}

}

std::optional<std::uint32_t> labelIn(const unsigned char* notes, std::size_t size, std::size_t alignment)
{
    if (!notes || (alignment != 4 && alignment != 8))
        return std::nullopt;
    constexpr std::size_t header = 12; // name size, descriptor size, type
    std::size_t at = 0;
    // The subtraction is unsigned and relies on `at` never passing `size`: both padded lengths are
    // held to what is left after the header.
    while (size - at >= header) {
        const std::uint32_t nameSize = word(notes + at);
        const std::uint32_t descSize = word(notes + at + 4);
        const std::uint32_t type = word(notes + at + 8);
        const std::size_t left = size - at - header;
        const auto name = padded(nameSize, alignment, left);
        if (!name)
            return std::nullopt;
        const auto desc = padded(descSize, alignment, left - *name);
        if (!desc)
            return std::nullopt;
        const unsigned char* nameAt = notes + at + header;
        // The owner's size counts its closing zero, 8 bytes in all. Lengths are compared first, so
        // memcmp stays within bytes already found inside the segment. A matching note whose
        // descriptor is not 4 bytes ends the search with none.
        if (type == noteType && nameSize == sizeof noteOwner && std::memcmp(nameAt, noteOwner, sizeof noteOwner) == 0)
            return descSize == 4 ? std::optional(word(nameAt + *name)) : std::nullopt;
        at += header + *name + *desc;
    }
    return std::nullopt;
}

namespace {

int readMainProgram(dl_phdr_info* info, std::size_t, void* found)
{
    // The loader reports the main program first.
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_NOTE)
            continue;
        // Header addresses are relative to where the program was loaded, hence the added base.
        const auto* notes = reinterpret_cast<const unsigned char*>(info->dlpi_addr + segment.p_vaddr);
        // Values such as 0 or 1 are read as 4, since labelIn answers none for anything but 4 and
        // 8.
        const std::size_t alignment = segment.p_align == 8 ? 8 : 4;
        if (const auto label = labelIn(notes, segment.p_memsz, alignment)) {
            *static_cast<std::optional<std::uint32_t>*>(found) = label;
            break;
        }
    }
    return 1; // only the first object
}

}

std::optional<Version> ofThisProcess()
{
    std::optional<std::uint32_t> label;
    dl_iterate_phdr(&readMainProgram, &label);
    if (!label)
        return std::nullopt;
    return decode(*label);
}

std::optional<QString> refusal(const std::optional<Version>& version)
{
    if (!version)
        return QStringLiteral("This binary carries no toolkit label, so which controls Qt draws is unknown.");
    // Major is compared before minor, as numbers: 6.10 passes, 5.15 does not.
    if (*version >= firstWithCurrentControls)
        return std::nullopt;
    return QStringLiteral("This binary is labelled Qt %1.%2, so Qt draws it with other controls and every "
                          "photograph of it is wrong. Build it with make build, which uses the Qt that "
                          "scripts/install-deps installs and labels the binary, rather than by hand against "
                          "another Qt.")
        .arg(version->major)
        .arg(version->minor);
}

}
