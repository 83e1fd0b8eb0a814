#pragma once

// One extra output row of a batch: its own format, quality and size, made as one more file of
// every picture while ticked. The row's id is also its delivery id, which ends up in staging file
// names, and the key of a picture's per-output crop.

#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixCore/Settings/SizeShape.h"

#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

struct OutputSpec
{
    QString id;
    QString name;
    QString suffix;
    bool isOn = true;
    OutputFormat format = OutputFormat::jpeg;
    double quality = 0.6;
    int maxLongEdge = 0;
    qint64 targetBytes = 0;
    bool keepAspectRatio = true;
    int resizeWidth = 1920;
    int resizeHeight = 1080;
    std::optional<SizeShape> shapeChoice;

    bool operator==(const OutputSpec&) const = default;

    // A fresh random UUID in its canonical upper-case text form.
    static QString freshID();
    // Whether an id can stand inside a file name: one path component that is not "." or "..",
    // without "/", NUL or other control characters, at most 128 bytes.
    static bool isSafeID(const QString& id);

    // Every key is written except "shapeChoice" when there is none. Reading is lenient (absent
    // or null keys take the defaults above, a missing id a fresh one); a wrong type or an
    // unknown format or shape fails the row. What is read is bounded like the settings
    // (SettingsBounds), and an id that is not safe is replaced by a fresh one.
    nlohmann::json toJson() const;
    static std::optional<OutputSpec> fromJson(const nlohmann::json& value);
};
