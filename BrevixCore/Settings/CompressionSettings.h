#pragma once

// The one record that decides how a picture is written: format and quality, size and shape,
// metadata, colour, encoder options, file naming, a target size, a watermark, extra output rows
// and where a multi-output batch is saved. It is the settings of the batch, of each delivery, of
// every preset and watch folder and of the stored recipe, all kept in the JSON form below.
//
// Two pairs of fields are linked and kept in step only by their setters: `stripMetadata` with
// the three flags of `metadata`, and `keepOriginalName` with the style of `naming`. Assigning
// `metadata` or `naming` directly leaves the other field of its pair as it is; the JSON reader
// derives the pairs by its own rules and runs no setter.

#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "BrevixCore/Settings/ColourHandling.h"
#include "BrevixCore/Settings/CropChoice.h"
#include "BrevixCore/Settings/EncoderEffort.h"
#include "BrevixCore/Settings/MetadataPolicy.h"
#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixCore/Settings/OutputFormat.h"
#include "BrevixCore/Settings/OutputSpec.h"
#include "BrevixCore/Settings/SaveLayout.h"
#include "BrevixCore/Settings/SettingsBounds.h"
#include "BrevixCore/Settings/SizeShape.h"
#include "BrevixCore/Watermark/Watermark.h"

#include <QList>
#include <QString>

#include <nlohmann/json_fwd.hpp>

#include <optional>

class CompressionSettings
{
public:
    OutputFormat format = OutputFormat::jpeg;
    double quality = 0.6; // 0…1, shown out of 100
    int maxLongEdge = 0;  // 0 or less keeps the original size
private:
    bool m_stripMetadata = false;

public:
    MetadataPolicy metadata; // copyright and camera kept, location dropped
    ColourHandling colour = ColourHandling::keepOriginalProfile;
    EncoderEffort effort = EncoderEffort::balanced;
    bool progressiveJPEG = true;
    bool sharpenAfterResize = true;
    bool reducePNGColours = true;
    ChromaSubsampling chromaSubsampling = ChromaSubsampling::automatic;
    NamingRule naming; // suffix "-web"
private:
    bool m_keepOriginalName = false;

public:
    qint64 targetBytes = 0; // 0: no target
    // When false and both sides below are positive, the output is sized to that box.
    bool keepAspectRatio = true;
    int resizeWidth = 1920;
    int resizeHeight = 1080;
    std::optional<SizeShape> shapeChoice; // the shape last chosen
    // Where a picture whose own crop is untouched is cropped.
    std::optional<CropAnchor> cropAnchor;
    // true: the batch's shape applies to every picture; false: each picture takes its own.
    bool appliesShapeToAll = true;
    std::optional<Watermark> watermark;
    QList<OutputSpec> outputs; // empty: one output written with these settings
    SaveLayout saveInto = SaveLayout::oneFolder;

    static constexpr int minimumLongEdge = 640;
    static constexpr int maximumLongEdge = SettingsBounds::maximumLongEdge;

    // The defaults of every field.
    CompressionSettings() = default;
    // The defaults with the linked pairs derived from what is given: metadata not given follows
    // `stripMetadata` (all three flags its negation) or else the default policy; `stripMetadata`
    // not given is true exactly when the metadata keeps nothing; naming not given is original
    // when `keepOriginalName`, else suffix, with affix "-web". `keepOriginalName` is stored as given.
    static CompressionSettings withLinkedFields(std::optional<bool> stripMetadata, std::optional<MetadataPolicy> metadata,
                                                bool keepOriginalName = false, std::optional<NamingRule> naming = std::nullopt);

    bool stripMetadata() const { return m_stripMetadata; }
    // Also sets all three metadata flags to the negation.
    void setStripMetadata(bool strip);
    bool keepOriginalName() const { return m_keepOriginalName; }
    // Also sets the naming style: original when true, suffix when false; the texts stay.
    void setKeepOriginalName(bool keep);

    bool operator==(const CompressionSettings&) const = default;

    // A copy with the naming rule, the save layout and the rows' names and suffixes reset: two
    // settings with equal copies differ only in how files are named.
    CompressionSettings ignoringNames() const;
    // "Lossless" (JPEG XL at 100 only), "Best", "Good", "Medium", "Low" or "Rough".
    QString qualityLabel() const;
    // A watermark that is set and not blank.
    bool hasWatermark() const;
    // A watermark drawn at a single place: not across the picture, or a QR mark.
    bool hasPlacedWatermark() const;
    // Whether there are output rows at all, ticked or not.
    bool hasOutputs() const { return !outputs.isEmpty(); }

    // The shape the size fields describe; a box set as custom stays custom even when it equals
    // a fixed shape's box.
    SizeShape sizeShape() const;
    // Writes a shape into the size fields (setting `shapeChoice` too).
    void apply(SizeShape shape);
    void setSizeShape(SizeShape shape) { apply(shape); }
    // "1080 × 1350 px", or none for the automatic shape.
    std::optional<QString> exactSizeLabel() const;

    int longEdge() const { return maxLongEdge; }
    // The editors' rule: below 640 stores 0 (no limit), 8192 and above store 8192.
    void setLongEdge(int value);

    // Every key is written except "shapeChoice", "cropAnchor" and "watermark" when none.
    nlohmann::json toJson() const;
    // Lenient reading: every key optional, null is absent, unknown keys ignored, the legacy key
    // "cropsEachImageSeparately" read when "appliesShapeToAll" is absent, output rows read one
    // by one (unreadable ones skipped, at most SettingsBounds::maximumOutputRows kept, duplicate
    // ids renewed). A wrong type or an unknown enumeration string fails the whole record. Numbers
    // are held to SettingsBounds.
    static std::optional<CompressionSettings> fromJson(const nlohmann::json& value);
};
