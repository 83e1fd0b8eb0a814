#pragma once
// The deciding half of clipboard watching, without pasteboard, timer or window: given the bytes
// of one copied picture, either a smaller picture to put in its place or the reason it stays as it
// was. Pure functions over their arguments, the built-in presets and the pipeline; any thread may
// call them, and the clipboard centre calls them off the main thread.

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Presets/Preset.h"
#include "BrevixCore/Settings/OutputFormat.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class ImageSource;

namespace ClipboardRun {

// A picture as found on the pasteboard.
struct Copied {
    QByteArray data;
    bool hasAlpha = false; // the first picture declares an alpha channel

    qint64 size() const { return data.size(); }
    bool operator==(const Copied&) const = default;
};

// Why a copy is left as it was.
enum class Kept { belowFloor, wouldGrow, transparency, unpasteableFormat, animation, undecodable };

// The sentence shown for a reason.
QString message(Kept reason);

// The smaller picture to put on the pasteboard.
struct Replacement {
    QByteArray data;
    OutputFormat format = OutputFormat::jpeg; // jpeg or png: what other applications can paste
    qint64 originalBytes = 0;

    // 1 − new ÷ original; 0 for an empty original.
    double savedFraction() const;
    bool operator==(const Replacement&) const = default;
};

using Outcome = std::variant<Replacement, Kept>;

// The copy with its alpha flag, or none when the bytes are no picture that can be read.
std::optional<Copied> copied(const QByteArray& data);

// Decides one copy: the floor, the preset's format and the copy's alpha first, then the encodes
// (with a target-size search when the preset has a target and writes JPEG). Never fails.
Outcome run(const QByteArray& data, bool hasAlpha, const QString& presetID, qint64 floorBytes);

// One encode of a source with one settings value. run() uses the pipeline with neutral framing.
using Encoder = std::function<CodecOutcome<Codec::Result>(const ImageSource&, const CompressionSettings&)>;
Outcome run(const QByteArray& data, bool hasAlpha, const QString& presetID, qint64 floorBytes,
    const Encoder& encoder);

// The settings a copy is compressed with: the default settings with the built-in preset applied
// (an unknown id leaves the defaults), then its main delivery's settings when it has one.
CompressionSettings settingsFor(const QString& presetID);

// The built-in presets whose format can be pasted, in table order.
QList<Preset> presets();

}

template <>
struct StoredNames<ClipboardRun::Kept> {
    static constexpr std::array table {
        std::pair { ClipboardRun::Kept::belowFloor, std::string_view("belowFloor") },
        std::pair { ClipboardRun::Kept::wouldGrow, std::string_view("wouldGrow") },
        std::pair { ClipboardRun::Kept::transparency, std::string_view("transparency") },
        std::pair { ClipboardRun::Kept::unpasteableFormat, std::string_view("unpasteableFormat") },
        std::pair { ClipboardRun::Kept::animation, std::string_view("animation") },
        std::pair { ClipboardRun::Kept::undecodable, std::string_view("undecodable") },
    };
};
