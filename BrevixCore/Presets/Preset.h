#pragma once

// The fourteen built-in presets: a fixed table in four groups, each row a function that writes
// the fields it names into a settings record and leaves every other field as it was.

#include "BrevixCore/Json/StoredNames.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <QList>
#include <QString>

#include <utility>

enum class PresetGroup { web, social, sending, keepQuality };

template<>
struct StoredNames<PresetGroup>
{
    static constexpr std::array table{
        std::pair{PresetGroup::web, std::string_view("web")},
        std::pair{PresetGroup::social, std::string_view("social")},
        std::pair{PresetGroup::sending, std::string_view("sending")},
        std::pair{PresetGroup::keepQuality, std::string_view("keepQuality")},
    };
};

// "Web", "Social", "Sending", "Keep quality".
QString title(PresetGroup group);

struct Preset
{
    QString id;
    PresetGroup group = PresetGroup::web;
    QString label;  // shown to the user; two rows may share one
    QString detail; // may be empty
    // Captures nothing, so any thread may call it.
    void (*apply)(CompressionSettings& settings) = nullptr;

    // A preset is its id.
    bool operator==(const Preset& other) const { return id == other.id; }

    // "Real estate (MLS) · 2048 px · under 2 MB"; the label alone when there is no detail.
    QString menuTitle() const;

    // The preset's own settings: the default settings with its row written in. The one road by
    // which a built-in preset becomes settings, for the command line, watch folders, the clipboard,
    // the starting recipe and the rail alike.
    CompressionSettings settings() const;
    // What choosing the preset makes of a batch: the format, quality, long edge, target size, shape
    // and box and aspect as settings() has them (so a quality or a box that the row leaves alone is
    // the default one, not whatever came before), then the row written over the batch. Everything
    // else is the batch's: the metadata, colour and naming where the row does not write them, the
    // encoder switches, effort, watermark, output rows and crop start.
    CompressionSettings appliedTo(const CompressionSettings& batch) const;

    // The table, in its order; built once, the same list on every call.
    static const QList<Preset>& builtIn();
    // The groups in their order, each with its presets in table order; empty groups left out.
    static QList<std::pair<PresetGroup, QList<Preset>>> grouped();
    // The built-in preset with this id, if there is one.
    static std::optional<Preset> withID(const QString& id);
};
