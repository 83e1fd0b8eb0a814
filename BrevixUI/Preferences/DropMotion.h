#pragma once
// The animation an empty window plays while files are dragged over it, chosen in Settings and
// kept as the preference "dropMotion" under the case's name. Anything else stored reads as tiles.

#include <QString>

#include <optional>

enum class DropMotion { tiles, breath, fan };

namespace DropMotions {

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
    for (DropMotion motion : {DropMotion::tiles, DropMotion::breath, DropMotion::fan})
        if (storedName(motion) == name)
            return motion;
    return std::nullopt;
}

}
