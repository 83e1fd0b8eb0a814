#pragma once

// Settings read from outside (preset files, stored recipes, preferences) are held to what the
// pipeline can take before anything uses them. Values inside these bounds pass unchanged, so
// settings made in the application read back exactly as written.

#include <QtGlobal>

#include <algorithm>
#include <cmath>

struct SettingsBounds
{
    // The long-edge limit the editors allow; below it, rows such as thumbnails may go down to 1.
    static constexpr int maximumLongEdge = 8192;
    // The largest side of an exact box: the largest JPEG side, far above any shape offered.
    static constexpr int maximumBoxSide = 65535;
    // Output rows kept from one record; each row is a full encode of every picture.
    static constexpr int maximumOutputRows = 16;
    static constexpr double defaultQuality = 0.6;

    static double quality(double value)
    {
        return std::isnan(value) ? defaultQuality : std::clamp(value, 0.0, 1.0);
    }
    // 0 or less already means no limit.
    static int longEdge(int value) { return std::clamp(value, 0, maximumLongEdge); }
    // 0 or less already means no box.
    static int boxSide(int value) { return std::clamp(value, 0, maximumBoxSide); }
    // Below 1 already means no target.
    static qint64 targetBytes(qint64 value) { return std::max<qint64>(value, 0); }
};
