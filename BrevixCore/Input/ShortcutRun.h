#pragma once
// Compresses a list of files with one built-in preset and hands the results back as bytes: the
// core of the `tessary compress` command. It writes nothing and keeps nothing between runs; the
// caller decides where the bytes go. For every input it returns the compressed picture under its
// new name, or the untouched original when compressing would not help, or the input's name among
// the files it could not read or could not compress. One bad file never stops the others.
//
// Only the preset decides the settings: the user's own settings, watermark and saved presets play
// no part, so a run gives the same result on every account.

#include "BrevixCore/Pipeline/Codec.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <variant>

namespace ShortcutRun {

struct Output
{
    QString fileName;          // with extension; always one safe path component
    QByteArray data;           // the compressed picture, or the original's own bytes
    bool keptOriginal = false; // `data` is the original, unchanged
    bool operator==(const Output&) const = default;
};

struct Run
{
    QList<Output> outputs;  // in input order, and within one file in delivery order
    QStringList unreadable; // last path components of the inputs that gave nothing, in input order
    // The same of the inputs that were read but could not be compressed (CodecError::arisesInEncoding).
    QStringList uncompressed;
    bool operator==(const Run&) const = default;
};

// The one refusal: the preset id names no built-in preset (ids compare case-sensitively).
struct UnknownPreset
{
    QString id;
    bool operator==(const UnknownPreset&) const = default;
};

using Result = std::variant<Run, UnknownPreset>;

// One encode of one file with one delivery's settings, the target-size search included.
using Encoder = std::function<CodecOutcome<Codec::Result>(const QString& path, const CompressionSettings& settings)>;

// The pipeline's own encode: centred crop, upright, no straightening, a stamp named after the file.
Encoder pipelineEncoder();

// The settings a built-in preset gives: the defaults with the preset applied.
std::optional<CompressionSettings> presetSettings(const QString& presetID);

// Synchronous; call it off the main thread. Files are handled one after another. An unknown
// preset is refused before any file is opened.
Result run(const QStringList& files, const QString& presetID, const Encoder& encoder = pipelineEncoder());

}
