/*
 * Builds the built-in presets from two parallel constant tables, one of settings and one of texts,
 * joined by row index. Each row gets its own instance of a template function, which the preset
 * carries as a plain function pointer. Turning a preset into settings first resets the size and
 * quality fields to their defaults and then runs that function. The list is built on first use,
 * and grouping and lookup by id both read it.
 */
#include "BrevixCore/Presets/Preset.h"

#include <optional>

namespace {

// What one row writes; everything left out here (`stripMetadata`, effort, chroma and the other
// encoder options, `keepOriginalName`, crops, watermark, output rows) is never touched.
struct RowWrites
{
    // The rows below fill these fields by position, so a field added or moved here means changing
    // every row.
    OutputFormat format;
    std::optional<double> quality; // none: kept
    int maxLongEdge;
    qint64 targetBytes;
    SizeShape shape;
    std::optional<PixelBox> size; // none: kept
    bool keepAspectRatio;
    MetadataPolicy metadata;
    std::optional<ColourHandling> colour; // none: kept
    const char16_t* suffixRule;           // a whole suffix naming rule with this affix; null: kept
};

constexpr MetadataPolicy keepNone{false, false, false};
constexpr MetadataPolicy keepCopyright{true, false, false};
constexpr MetadataPolicy keepAllButLocation{true, true, false};
constexpr MetadataPolicy keepAll{true, true, true};
constexpr auto sRGB = ColourHandling::convertToSRGB;
constexpr auto ownProfile = ColourHandling::keepOriginalProfile;
constexpr auto jpeg = OutputFormat::jpeg;
constexpr auto heic = OutputFormat::heic;
constexpr auto automatic = SizeShape::automatic;

// Row order is shared with the texts table and is also the order in which presets are listed.
constexpr RowWrites rows[] = {
    {jpeg, 0.75, 2560, 0, automatic, std::nullopt, true, keepNone, sRGB, nullptr},
    {OutputFormat::webp, 0.8, 2560, 0, automatic, std::nullopt, true, keepNone, sRGB, nullptr},
    {jpeg, 0.7, 3200, 0, automatic, std::nullopt, true, keepNone, sRGB, u"@2x"},
    {jpeg, 0.82, 3000, 0, automatic, std::nullopt, true, keepNone, sRGB, nullptr},
    {jpeg, 0.82, 0, 0, SizeShape::square, PixelBox{1080, 1080}, false, keepNone, sRGB, nullptr},
    {jpeg, 0.82, 0, 0, SizeShape::fourFive, PixelBox{1080, 1350}, false, keepNone, sRGB, nullptr},
    {jpeg, 0.82, 0, 0, SizeShape::nineSixteen, PixelBox{1080, 1920}, false, keepNone, sRGB, nullptr},
    {jpeg, 0.85, 0, 2000000, SizeShape::custom, PixelBox{1280, 720}, false, keepNone, sRGB, nullptr},
    {jpeg, 0.85, 3000, 1000000, automatic, std::nullopt, true, keepNone, std::nullopt, nullptr},
    {jpeg, 0.9, 4000, 5000000, automatic, std::nullopt, true, keepNone, std::nullopt, nullptr},
    {jpeg, 0.9, 2048, 2000000, automatic, std::nullopt, true, keepCopyright, sRGB, nullptr},
    {heic, 0.85, 0, 0, automatic, std::nullopt, true, keepAllButLocation, ownProfile, u"-final"},
    {OutputFormat::png, std::nullopt, 0, 0, automatic, std::nullopt, true, keepAll, ownProfile, nullptr},
    {heic, 0.95, 0, 0, automatic, std::nullopt, true, keepAll, ownProfile, nullptr},
};

// The row is a template argument rather than a parameter, because a plain function pointer cannot
// carry an index. Each instance therefore knows its row at compile time.
template<size_t Row>
void applyRow(CompressionSettings& settings)
{
    const RowWrites& row = rows[Row];
    settings.format = row.format;
    // Empty optionals leave the record's value standing. The lossless row has no quality, so
    // through appliedTo the result carries the default quality.
    if (row.quality)
        settings.quality = *row.quality;
    // Zeros are written too, so a row with 0 here clears an earlier limit instead of keeping it.
    settings.maxLongEdge = row.maxLongEdge;
    settings.targetBytes = row.targetBytes;
    settings.shapeChoice = row.shape;
    // Width and height come as a pair. Rows without a box still write the shape, and appliedTo has
    // already put the default box back.
    if (row.size) {
        settings.resizeWidth = row.size->width;
        settings.resizeHeight = row.size->height;
    }
    settings.keepAspectRatio = row.keepAspectRatio;
    // Assigned directly: the presets leave `stripMetadata` and `keepOriginalName` alone.
    settings.metadata = row.metadata;
    if (row.colour)
        settings.colour = *row.colour;
    // Replaces the whole naming rule, not just the affix, so the other parts of a batch's naming
    // are lost for the two rows that set it. The other rows keep the batch's naming.
    if (row.suffixRule)
        settings.naming = NamingRule{NamingRule::Style::suffix, QString::fromUtf16(row.suffixRule), {}, {}};
}

struct RowText
{
    const char16_t* id;
    PresetGroup group;
    const char16_t* label;
    const char16_t* detail;
};

// The ids are what withID matches, so renaming one breaks any lookup by the old id. The labels may
// repeat: "web" and "web-webp" are both shown as "Web" and differ only in detail.
constexpr RowText texts[] = {
    {u"web", PresetGroup::web, u"Web", u"JPEG 75, max 2560 px"},
    {u"web-webp", PresetGroup::web, u"Web", u"WebP 80"},
    {u"retina", PresetGroup::web, u"Retina @2x", u"JPEG 70"},
    {u"hero", PresetGroup::web, u"Hero image", u"max 3000 px"},
    {u"ig-square", PresetGroup::social, u"Instagram post", u"1080 \u00D7 1080"},
    {u"ig-portrait", PresetGroup::social, u"Instagram portrait", u"1080 \u00D7 1350"},
    {u"story", PresetGroup::social, u"Story / Reel", u"1080 \u00D7 1920"},
    {u"yt-thumb", PresetGroup::social, u"YouTube thumbnail", u"1280 \u00D7 720"},
    {u"email", PresetGroup::sending, u"Email under 1 MB", u""},
    {u"email-5", PresetGroup::sending, u"Email under 5 MB", u""},
    {u"mls", PresetGroup::sending, u"Real estate (MLS)", u"2048 px \u00B7 under 2 MB"},
    {u"client", PresetGroup::sending, u"Client delivery", u"HEIC 85"},
    {u"lossless", PresetGroup::keepQuality, u"Lossless PNG", u""},
    {u"archive", PresetGroup::keepQuality, u"Archive", u"original size, light compression"},
};
// Catches a row added to one table only. It cannot catch a different order, which would pair a
// text with another row's settings.
static_assert(std::size(texts) == std::size(rows));

// Expands the index sequence into one preset per row: index 0 yields the "web" texts together with
// the address of applyRow<0>.
template<size_t... Row>
QList<Preset> makeTable(std::index_sequence<Row...>)
{
    return {Preset{QString::fromUtf16(texts[Row].id), texts[Row].group, QString::fromUtf16(texts[Row].label),
                   QString::fromUtf16(texts[Row].detail), &applyRow<Row>}...};
}

}

QString title(PresetGroup group)
{
    switch (group) {
    case PresetGroup::web: return QStringLiteral("Web");
    case PresetGroup::social: return QStringLiteral("Social");
    case PresetGroup::sending: return QStringLiteral("Sending");
    case PresetGroup::keepQuality: return QStringLiteral("Keep quality");
    }
    // Reached only by a value outside the four enumerators; the switch has no default, so
    // compilers can warn when a new group lacks a title.
    return {};
}

// The first preset reads "Web · JPEG 75, max 2560 px", while "email", whose detail is empty, gives
// its label alone.
QString Preset::menuTitle() const
{
    return detail.isEmpty() ? label : label + QStringLiteral(" · ") + detail;
}

CompressionSettings Preset::settings() const
{
    return appliedTo(CompressionSettings());
}

// The reset must come before the row is applied, or it would wipe what the row wrote. With a batch
// at quality 0.6, choosing "lossless" gives the default quality, while "web" gives 0.75. A field
// that should not leak from the batch into a preset has to be added to this reset.
CompressionSettings Preset::appliedTo(const CompressionSettings& batch) const
{
    const CompressionSettings defaults;
    CompressionSettings made = batch;
    made.format = defaults.format;
    made.quality = defaults.quality;
    made.maxLongEdge = defaults.maxLongEdge;
    made.targetBytes = defaults.targetBytes;
    made.shapeChoice = defaults.shapeChoice;
    made.resizeWidth = defaults.resizeWidth;
    made.resizeHeight = defaults.resizeHeight;
    made.keepAspectRatio = defaults.keepAspectRatio;
    // A default-constructed preset has no function; it still resets these fields and returns the
    // rest of the batch.
    if (apply)
        apply(made);
    return made;
}

const QList<Preset>& Preset::builtIn()
{
    // A function-local static: its first build is safe when several threads reach it together.
    static const QList<Preset> table = makeTable(std::make_index_sequence<std::size(rows)>());
    return table;
}

// Walks the whole table once per group, so members keep table order even if a group's rows are not
// adjacent. The lists hold copies of the presets.
QList<std::pair<PresetGroup, QList<Preset>>> Preset::grouped()
{
    QList<std::pair<PresetGroup, QList<Preset>>> groups;
    for (PresetGroup group : allCases<PresetGroup>()) {
        QList<Preset> members;
        for (const Preset& preset : builtIn()) {
            if (preset.group == group)
                members.append(preset);
        }
        if (!members.isEmpty())
            groups.append({group, members});
    }
    return groups;
}

// The match is exact and case-sensitive: "web" is found, "Web" is not. The caller gets a copy, so
// changing it leaves the shared table as it was.
std::optional<Preset> Preset::withID(const QString& id)
{
    for (const Preset& preset : builtIn()) {
        if (preset.id == id)
            return preset;
    }
    return std::nullopt;
}
