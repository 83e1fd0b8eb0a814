// Which Qt the running executable was built against, and the refusal of the modes that photograph
// the interface when that is unknown or too old: Qt before 6.4 draws some stock controls
// differently, so every proof taken from such a build would show controls the application does
// not have.
//
// The build records the Qt version as a "toolkit label": an ELF note (owner "Tessary", type 1,
// four bytes holding major << 16 | minor << 8 | patch) that CMake writes into the `tessary`
// executable alone (ToolkitLabel.cpp). Libraries and test programs carry none.
#pragma once

#include <QString>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace LinkedSDK {

struct Version
{
    qint64 major = 0;
    qint64 minor = 0;

    auto operator<=>(const Version&) const = default;
};

// The oldest Qt whose controls the proofs show.
inline constexpr Version firstWithCurrentControls{6, 4};

// The note that carries the label.
inline constexpr char noteOwner[] = "Tessary";
inline constexpr std::uint32_t noteType = 1;

// Major and minor of a packed version; the patch level is dropped.
Version decode(std::uint32_t packed);

// The packed label among the notes of one note segment (`size` bytes, entries padded to
// `alignment`, 4 or 8). None when no well-formed label note is there; nothing is read outside
// the segment, whatever its size fields claim.
std::optional<std::uint32_t> labelIn(const unsigned char* notes, std::size_t size, std::size_t alignment);

// The label of the main program of this process (not of a library it loaded), decoded.
std::optional<Version> ofThisProcess();

// None when the version is acceptable, else the one-line message that refuses the mode.
std::optional<QString> refusal(const std::optional<Version>& version);

}
