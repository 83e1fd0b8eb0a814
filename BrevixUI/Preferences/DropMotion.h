#pragma once
// The animation an empty window plays while files are dragged over it, chosen in Settings and
// kept as the preference "dropMotion" under the case's name. Anything else stored reads as tiles.

#include <QString>

#include <array>
#include <optional>

class DefaultsStore;

enum class DropMotion { tiles, breath, fan };

namespace DropMotions {

// Every motion, in the order the chooser shows them.
inline constexpr std::array<DropMotion, 3> all{DropMotion::tiles, DropMotion::breath, DropMotion::fan};

// The name shown to the user and spoken for it.
inline QString displayName(DropMotion motion)
{
    switch (motion) {
    case DropMotion::tiles:
        return QStringLiteral("Tiles");
    case DropMotion::breath:
        return QStringLiteral("Breath");
    case DropMotion::fan:
        return QStringLiteral("Fan");
    }
    return QStringLiteral("Tiles");
}

inline QString storedName(DropMotion motion)
{
    switch (motion) {
    case DropMotion::tiles:
        return QStringLiteral("tiles");
    case DropMotion::breath:
        return QStringLiteral("breath");
    case DropMotion::fan:
        return QStringLiteral("fan");
    }
    return QStringLiteral("tiles");
}

// The case of an exact stored name; none for any other text.
inline std::optional<DropMotion> fromStoredName(const QString& name)
{
    for (DropMotion motion : all)
        if (storedName(motion) == name)
            return motion;
    return std::nullopt;
}

// The stored "dropMotion": tiles when absent, not a text, or a text that names no case (a
// hand-edited value stays as it is until the user picks a motion).
DropMotion stored(const DefaultsStore& store);
void store(DefaultsStore& store, DropMotion motion);

}
