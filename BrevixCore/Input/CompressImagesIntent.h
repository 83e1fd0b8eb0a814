#pragma once
// The words of the "Compress Images" action (on Linux, `tessary compress`): the fourteen presets
// it offers with their titles, the one-line report of a run and the refusal of an unknown preset.

#include "BrevixCore/Input/ShortcutRun.h"

#include <QList>
#include <QString>

#include <optional>

// One preset offered by the action; `rawValue` is the built-in preset's id.
struct PresetChoice
{
    QString rawValue;
    QString title;

    bool operator==(const PresetChoice&) const = default;

    // Every choice, in the order offered.
    static const QList<PresetChoice>& allCases();
    // The choice whose raw value equals the text exactly; none for any other text.
    static std::optional<PresetChoice> fromRawValue(const QString& rawValue);
};

namespace CompressImagesIntent {

// What one run came to. `unwritten` counts compressed files that could not be written out; the
// action itself writes nothing, so for it the count is always 0.
struct Tally
{
    qsizetype compressed = 0;
    qsizetype keptAsTheyWere = 0;
    qsizetype unreadable = 0;
    qsizetype uncompressed = 0; // read, but their file could not be made
    qsizetype unwritten = 0;
};

Tally tally(const ShortcutRun::Run& run);

// "Compressed 3 · 1 left as they were · 2 couldn’t be read · 1 couldn’t be compressed.", each
// piece only when its count is above 0 (then "… couldn’t be written"); "Nothing to do." when there
// is none.
QString summary(const Tally& tally);
QString summary(const ShortcutRun::Run& run);

// "No preset called " + id + ".", the id as given.
QString unknownPresetMessage(const QString& id);

}
