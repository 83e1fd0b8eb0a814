/*
 * Covers the compression settings and their output rows: reading from JSON, writing back, the
 * setters, and the values derived from the fields. Reading forgives missing, null and unknown keys
 * and pulls numbers into range, but refuses a record with a wrong type or an unknown name; a bad
 * output row costs only that row. Several tests turn on pairs of linked fields, stripMetadata with
 * metadata and keepOriginalName with naming. A setter or a single JSON key fills in the other
 * half, while direct assignment leaves it alone, so the halves can disagree and must survive that
 * way.
 */
#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Json/JsonText.h"
#include "BrevixCore/Settings/CompressionSettings.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;
using Style = NamingRule::Style;

// A record that is refused is reported and replaced by the defaults, so the caller's checks can
// still run. The text must be well-formed JSON, since json::parse throws otherwise.
CompressionSettings read(const char* text)
{
    const std::optional<CompressionSettings> s = CompressionSettings::fromJson(json::parse(text));
    EXPECT_TRUE(s) << text;
    return s.value_or(CompressionSettings());
}

OutputSpec row(const char* id, OutputFormat format = OutputFormat::jpeg)
{
    OutputSpec r;
    r.id = QString::fromUtf8(id);
    r.format = format;
    return r;
}

TEST(CompressionSettings, EmptyObjectKeepsAllMetadataAndOtherwiseTheDefaults)
{
    const CompressionSettings s = read("{}");
    EXPECT_EQ(s.metadata, (MetadataPolicy{true, true, true})); // location too, unlike the constructor
    EXPECT_FALSE(s.stripMetadata());
    EXPECT_EQ(s.naming, NamingRule());
    EXPECT_FALSE(s.keepOriginalName());
    EXPECT_TRUE(s.appliesShapeToAll);

    // Location is the one difference between reading an empty object and constructing a record;
    // the comparison covers the other fields.
    CompressionSettings expected;
    expected.metadata.location = true;
    EXPECT_EQ(s, expected);
    EXPECT_EQ(CompressionSettings().metadata, (MetadataPolicy{true, true, false}));
}

// When only one key of a linked pair is present, the other is worked out from it; when both are
// present, each is taken as written.
TEST(CompressionSettings, LinkedKeysSettleFromEachOther)
{
    struct Case
    {
        const char* json;
        MetadataPolicy metadata;
        bool strip;
        Style style;
        const char* affix;
        bool keepName;
    };
    // A policy with all three parts false implies stripping, and a single true part is enough to
    // prevent it. An empty "metadata" object takes the policy's own defaults, with location off,
    // unlike a record with no "metadata" at all. A bare "keepOriginalName" changes just the style
    // and keeps the "-web" affix.
    const Case cases[] = {
        {R"({"stripMetadata": true})", {false, false, false}, true, Style::suffix, "-web", false},
        {R"({"stripMetadata": false})", {true, true, true}, false, Style::suffix, "-web", false},
        {R"({"metadata": {"copyright": false, "camera": false, "location": false}})", {false, false, false}, true, Style::suffix, "-web", false},
        {R"({"metadata": {"copyright": true, "camera": false, "location": false}})", {true, false, false}, false, Style::suffix, "-web", false},
        {R"({"metadata": {}, "stripMetadata": true})", {true, true, false}, true, Style::suffix, "-web", false}, // disagreeing, as written
        {R"({"keepOriginalName": true})", {true, true, true}, false, Style::original, "-web", true},
        {R"({"naming": {"style": "original"}})", {true, true, true}, false, Style::original, "-web", true},
        {R"({"naming": {"style": "prefix", "affix": "web-"}})", {true, true, true}, false, Style::prefix, "web-", false},
        {R"({"naming": {"style": "original"}, "keepOriginalName": false})", {true, true, true}, false, Style::original, "-web", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const CompressionSettings s = read(c.json);
        EXPECT_EQ(s.metadata, c.metadata);
        EXPECT_EQ(s.stripMetadata(), c.strip);
        EXPECT_EQ(s.naming.style, c.style);
        EXPECT_EQ(s.naming.affix, QString::fromUtf8(c.affix));
        EXPECT_EQ(s.keepOriginalName(), c.keepName);
    }
}

TEST(CompressionSettings, LegacyCropKey)
{
    // The old key has the opposite sense of appliesShapeToAll and counts only when the new key is
    // absent or null. In the third row both are true, and the new key wins.
    const std::pair<const char*, bool> cases[] = {
        {R"({"cropsEachImageSeparately": true})", false},
        {R"({"cropsEachImageSeparately": false})", true},
        {R"({"cropsEachImageSeparately": true, "appliesShapeToAll": true})", true},
        {R"({"cropsEachImageSeparately": false, "appliesShapeToAll": false})", false},
        {R"({"cropsEachImageSeparately": true, "appliesShapeToAll": null})", false},
        {R"({})", true},
    };
    for (const auto& [text, applies] : cases)
        EXPECT_EQ(read(text).appliesShapeToAll, applies) << text;
    // Only the new key is written, so a record read from the old form is saved in the current one.
    EXPECT_FALSE(read(R"({"appliesShapeToAll": false})").toJson().contains("cropsEachImageSeparately"));
}

TEST(CompressionSettings, LenientButStrictAboutTypes)
{
    // A null counts as absent and leaves the default of 0.6, and the unknown "theme" is passed
    // over.
    EXPECT_EQ(read(R"({"quality": null, "theme": "dark", "format": "png"})").quality, 0.6);
    // The stored name of this choice is the ratio text, not the name of the enumerator.
    EXPECT_EQ(read(R"({"chromaSubsampling": "4:2:0"})").chromaSubsampling, ChromaSubsampling::half);
    // One bad value refuses the whole record. Names are matched with their case, 1 does not pass
    // for true, and 2048.5 is not cut to an integer. The same strictness reaches into nested
    // objects, and "outputs" itself must be an array even though its elements are judged singly.
    const char* failing[] = {
        R"({"format": "jpg"})",
        R"({"format": "JPEG"})",
        R"({"format": {"name": "jpeg"}})",
        R"({"quality": "high"})",
        R"({"stripMetadata": 1})",
        R"({"effort": "max"})",
        R"({"chromaSubsampling": "full"})",
        R"({"maxLongEdge": 2048.5})",
        R"({"metadata": {"camera": "yes"}})",
        R"({"naming": {"style": "Suffix"}})",
        R"({"watermark": {"ink": "black"}})",
        R"({"shapeChoice": "portrait"})",
        R"({"cropAnchor": "middle"})",
        R"({"outputs": {"id": "web"}})",
        R"({"saveInto": "eachFolder"})",
        R"({"cropsEachImageSeparately": "yes"})",
        R"([{"format": "jpeg"}])",
        R"(null)",
    };
    for (const char* text : failing)
        EXPECT_FALSE(CompressionSettings::fromJson(json::parse(text))) << text;
}

CompressionSettings richSettings()
{
    CompressionSettings s;
    s.format = OutputFormat::avif;
    s.quality = 0.83;
    s.maxLongEdge = 2048;
    // Must come before the next line, because the setter rewrites all three parts of the policy
    // and would undo the disagreement.
    s.setStripMetadata(true);
    s.metadata.copyright = true; // now disagreeing with stripMetadata on purpose
    s.colour = ColourHandling::convertToSRGB;
    s.effort = EncoderEffort::thorough;
    s.progressiveJPEG = false;
    s.sharpenAfterResize = false;
    s.reducePNGColours = false;
    s.chromaSubsampling = ChromaSubsampling::horizontal;
    s.naming = NamingRule{Style::findReplace, QStringLiteral("-x"), QStringLiteral("IMG"), QStringLiteral("Trip")};
    // Larger than 32 bits can hold, so narrowing anywhere on the way through JSON would show.
    s.targetBytes = Q_INT64_C(5000000000);
    s.apply(SizeShape::fourFive);
    s.cropAnchor = CropAnchor::bottomLeft;
    s.appliesShapeToAll = false;
    Watermark mark = Watermark::starter(Watermark::Kind::qr);
    mark.address = QStringLiteral("https://example.com");
    s.watermark = mark;
    OutputSpec web = row("web", OutputFormat::webp);
    web.name = QStringLiteral("Web");
    web.suffix = QStringLiteral("-web");
    web.isOn = false;
    web.quality = 0.75;
    web.maxLongEdge = 400;
    web.targetBytes = 120000;
    web.keepAspectRatio = false;
    web.resizeWidth = 1080;
    web.resizeHeight = 1080;
    web.shapeChoice = SizeShape::square;
    // One bare row and one with most fields changed, so that rows both with and without a shape
    // are written.
    s.outputs = {row("full"), web};
    s.saveInto = SaveLayout::folderEach;
    return s;
}

TEST(CompressionSettings, RoundTripsThroughJsonAndText)
{
    CompressionSettings keptName;
    keptName.setKeepOriginalName(true);
    // The third record holds the naming pair set through its setter, next to the defaults and a
    // record with many fields changed.
    const CompressionSettings records[] = {CompressionSettings(), richSettings(), keptName};
    for (const CompressionSettings& s : records) {
        EXPECT_EQ(CompressionSettings::fromJson(s.toJson()), s);
        // Going through text as well proves that numbers such as 0.83 and names with special
        // characters survive printing and parsing, which the comparison above cannot show.
        const std::optional<json> reparsed = parseJsonText(jsonText(s.toJson(), JsonLayout::pretty));
        ASSERT_TRUE(reparsed);
        EXPECT_EQ(CompressionSettings::fromJson(*reparsed), s);
    }
}

TEST(CompressionSettings, WritesEveryKeyButAbsentOptionals)
{
    const json plain = CompressionSettings().toJson();
    // Absent optionals are left out instead of being written as null, which makes 20 keys;
    // shapeChoice, cropAnchor and watermark bring the rich record to 23.
    EXPECT_EQ(plain.size(), 20u);
    for (const char* key : {"shapeChoice", "cropAnchor", "watermark", "cropsEachImageSeparately"})
        EXPECT_FALSE(plain.contains(key)) << key;
    EXPECT_EQ(plain["chromaSubsampling"], "auto");
    EXPECT_EQ(plain["outputs"], json::array());

    const json rich = richSettings().toJson();
    EXPECT_EQ(rich.size(), 23u);
    EXPECT_EQ(rich["shapeChoice"], "fourFive");
    EXPECT_EQ(rich["targetBytes"], 5000000000);
    EXPECT_EQ(rich["outputs"][0].contains("shapeChoice"), false);
    EXPECT_EQ(rich["outputs"][1]["shapeChoice"], "square");
}

TEST(CompressionSettings, EveryKeyAtItsDefaultReadsAsTheDefaultRecord)
{
    // These are the 20 keys that a default record writes. Location has to be given as false here,
    // because leaving out "metadata" would turn it on.
    const CompressionSettings s = read(R"({
        "format": "jpeg", "quality": 0.6, "maxLongEdge": 0, "stripMetadata": false,
        "metadata": {"copyright": true, "camera": true, "location": false},
        "colour": "keepOriginalProfile", "effort": "balanced", "progressiveJPEG": true,
        "sharpenAfterResize": true, "reducePNGColours": true, "chromaSubsampling": "auto",
        "naming": {"style": "suffix", "affix": "-web", "find": "", "replacement": ""},
        "keepOriginalName": false, "targetBytes": 0, "keepAspectRatio": true,
        "resizeWidth": 1920, "resizeHeight": 1080, "appliesShapeToAll": true,
        "outputs": [], "saveInto": "oneFolder"})");
    EXPECT_EQ(s, CompressionSettings());
}

TEST(CompressionSettings, OutputRowsAreReadOneByOne)
{
    // The unknown format, the bare number and the quality given as text each drop their own row.
    // The empty object is valid, so the first and the last element remain.
    const CompressionSettings s = read(R"({"outputs": [
        {"id": "full", "name": "Full size"},
        {"id": "bad", "format": "bmp"},
        7,
        {"id": "thumb", "quality": "low"},
        {}
    ]})");
    ASSERT_EQ(s.outputs.size(), 2);
    EXPECT_EQ(s.outputs[0].id, QStringLiteral("full"));
    EXPECT_EQ(s.outputs[0].name, QStringLiteral("Full size"));

    const OutputSpec& fresh = s.outputs[1];
    EXPECT_FALSE(QUuid::fromString(fresh.id).isNull()) << fresh.id.toStdString();
    // The fresh id cannot be predicted, so it is copied over before the whole row is compared.
    OutputSpec expected;
    expected.id = fresh.id;
    EXPECT_EQ(fresh, expected); // a ticked JPEG row at 0.6, no limit, 1920 × 1080 kept in proportion
    // Two reads of the same text give different ids, so an id is made anew per read and is not a
    // fixed fallback.
    EXPECT_NE(read(R"({"outputs": [{}]})").outputs[0].id, read(R"({"outputs": [{}]})").outputs[0].id);
}

TEST(CompressionSettings, NumbersFromOutsideAreBounded)
{
    struct Case
    {
        const char* json;
        double quality;
        int longEdge, width, height;
        qint64 target;
    };
    // Quality is held to 0 to 1, the long edge to 0 to 8192, and each side to 0 to 65535. The byte
    // target has no cap below the largest 64-bit value and is only kept from going negative. In
    // the last row the number does not fit in an int, so it has to be limited before it is
    // narrowed.
    const Case cases[] = {
        {R"({"quality": 1.5, "maxLongEdge": 100000, "resizeWidth": 1000000, "resizeHeight": 70000, "targetBytes": -100})",
         1, 8192, 65535, 65535, 0},
        {R"({"quality": -0.2, "maxLongEdge": -5, "resizeWidth": -3, "resizeHeight": 0, "targetBytes": 9223372036854775807})",
         0, 0, 0, 0, Q_INT64_C(9223372036854775807)},
        {R"({"quality": 1, "maxLongEdge": 400, "resizeWidth": 1, "resizeHeight": 65535, "targetBytes": 1})", 1, 400, 1, 65535, 1},
        {R"({"maxLongEdge": 99999999999999})", 0.6, 8192, 1920, 1080, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        const CompressionSettings s = read(c.json);
        EXPECT_EQ(s.quality, c.quality);
        EXPECT_EQ(s.maxLongEdge, c.longEdge);
        EXPECT_EQ(s.resizeWidth, c.width);
        EXPECT_EQ(s.resizeHeight, c.height);
        EXPECT_EQ(s.targetBytes, c.target);
    }

    // Output rows follow the same bounds as the main record.
    const OutputSpec r = read(R"({"outputs": [{"id": "a", "quality": 7, "maxLongEdge": 9000, "targetBytes": -1,
                                               "resizeWidth": 70000, "resizeHeight": -2}]})").outputs[0];
    EXPECT_EQ(r.quality, 1);
    EXPECT_EQ(r.maxLongEdge, 8192);
    EXPECT_EQ(r.targetBytes, 0);
    EXPECT_EQ(r.resizeWidth, 65535);
    EXPECT_EQ(r.resizeHeight, 0);
}

TEST(CompressionSettings, AtMostSixteenRowsAreKept)
{
    json rows = json::array();
    for (int i = 0; i < 40; ++i)
        rows.push_back({{"id", "row" + std::to_string(i)}});
    // Of row0 to row39 the first 16 are kept, which makes row15 the last. Extra rows are cut off
    // without refusing the record.
    const std::optional<CompressionSettings> s = CompressionSettings::fromJson({{"outputs", rows}});
    ASSERT_TRUE(s);
    ASSERT_EQ(s->outputs.size(), 16);
    EXPECT_EQ(s->outputs.last().id, QStringLiteral("row15"));
}

TEST(OutputSpec, IdsThatCannotStandInAFileNameAreRenewed)
{
    const QString tooLong(129, QLatin1Char('a'));
    // Ids that are empty, consist of dots, contain a slash or a control character, or are too long
    // for a file name. The NUL is added as a QChar because a C string literal would end there.
    const QString unsafe[] = {QString(), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("../x"),
                              QStringLiteral("a/b"), QStringLiteral("/"), QStringLiteral("a\nb"),
                              QString(QChar(0)) + QStringLiteral("x"), tooLong};
    for (const QString& id : unsafe) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(OutputSpec::isSafeID(id));
        const json value = {{"id", id.toStdString()}};
        // An unusable id is replaced by a new one, and the row itself is still accepted.
        const QString readID = OutputSpec::fromJson(value)->id;
        EXPECT_TRUE(OutputSpec::isSafeID(readID));
        EXPECT_NE(readID, id);
    }
    // Spaces, accented letters and dots within a longer id are fine, and such ids must come back
    // unchanged because other data may refer to them.
    for (const char* id : {"full", "Web 2", "thumb-é", "...a", "output.single"}) {
        EXPECT_TRUE(OutputSpec::isSafeID(QString::fromUtf8(id))) << id;
        EXPECT_EQ(OutputSpec::fromJson({{"id", id}})->id, QString::fromUtf8(id));
    }
    EXPECT_TRUE(OutputSpec::isSafeID(OutputSpec::freshID()));
}

TEST(OutputSpec, DuplicateIdsInOneRecordAreRenewed)
{
    // The first holder keeps the id and the later one gets a new one, with its other fields
    // intact. Rows could not be told apart by id otherwise.
    const CompressionSettings s = read(R"({"outputs": [{"id": "web"}, {"id": "web", "name": "second"}, {"id": "thumb"}]})");
    ASSERT_EQ(s.outputs.size(), 3);
    EXPECT_EQ(s.outputs[0].id, QStringLiteral("web"));
    EXPECT_NE(s.outputs[1].id, QStringLiteral("web"));
    EXPECT_EQ(s.outputs[1].name, QStringLiteral("second"));
    EXPECT_EQ(s.outputs[2].id, QStringLiteral("thumb"));
}

TEST(OutputSpec, FailsOnWrongTypesAndUnknownNames)
{
    // Read on its own, a bad row yields nothing; the record's reader turns that into a dropped
    // row.
    for (const char* text : {R"({"format": "bmp"})", R"({"shapeChoice": "wide"})", R"({"isOn": "true"})", R"({"id": 5})", R"("web")"})
        EXPECT_FALSE(OutputSpec::fromJson(json::parse(text))) << text;
    const OutputSpec r = *OutputSpec::fromJson(json::parse(R"({"id": "x", "name": null, "shapeChoice": null})"));
    EXPECT_TRUE(r.name.isEmpty());
    EXPECT_FALSE(r.shapeChoice);
}

TEST(CompressionSettings, QualityLabel)
{
    struct Case
    {
        OutputFormat format;
        double quality;
        const char* label;
    };
    // The edge values agree with rounding to whole percent first: 0.295 counts as 30 and is "Low",
    // while 0.29 is 29 and "Rough". "Lossless" appears for JPEG XL from 0.995, but PNG at 1.0
    // still reads "Best".
    const Case cases[] = {
        {OutputFormat::jpeg, 0.895, "Best"}, {OutputFormat::jpeg, 0.75, "Good"},     {OutputFormat::jpeg, 0.745, "Good"},
        {OutputFormat::jpeg, 0.5, "Medium"}, {OutputFormat::jpeg, 0.295, "Low"},     {OutputFormat::jpeg, 0.29, "Rough"},
        {OutputFormat::jpeg, 0, "Rough"},    {OutputFormat::jxl, 0.995, "Lossless"}, {OutputFormat::jxl, 0.99, "Best"},
        {OutputFormat::png, 1.0, "Best"},
    };
    for (const Case& c : cases) {
        CompressionSettings s;
        s.format = c.format;
        s.quality = c.quality;
        EXPECT_EQ(s.qualityLabel(), QString::fromUtf8(c.label)) << c.quality;
    }
}

TEST(CompressionSettings, SettersKeepTheLinkedPairsInStep)
{
    CompressionSettings s;
    s.setStripMetadata(false);
    EXPECT_EQ(s.metadata, (MetadataPolicy{true, true, true}));
    s.setStripMetadata(true);
    EXPECT_EQ(s.metadata, (MetadataPolicy{false, false, false}));
    s.metadata = MetadataPolicy{};
    EXPECT_TRUE(s.stripMetadata()); // assigning the policy leaves the flag

    s.naming = NamingRule{Style::prefix, QStringLiteral("small-"), {}, {}};
    // Switching the flag off always leaves the suffix style, even when the rule was a prefix, and
    // the affix text is kept.
    s.setKeepOriginalName(false);
    EXPECT_EQ(s.naming, (NamingRule{Style::suffix, QStringLiteral("small-"), {}, {}}));
    s.setKeepOriginalName(true);
    EXPECT_EQ(s.naming.style, Style::original);
    s.naming.style = Style::prefix;
    // Assigning the style directly does not touch the flag, so the two now disagree.
    EXPECT_TRUE(s.keepOriginalName());
}

TEST(CompressionSettings, ConstructorDerivesTheLinkedFields)
{
    // With nothing given, the result equals a plainly constructed record, including location
    // switched off.
    EXPECT_EQ(CompressionSettings::withLinkedFields(std::nullopt, std::nullopt), CompressionSettings());
    const CompressionSettings stripped = CompressionSettings::withLinkedFields(true, std::nullopt);
    EXPECT_EQ(stripped.metadata, (MetadataPolicy{false, false, false}));
    EXPECT_TRUE(stripped.stripMetadata());
    const CompressionSettings none = CompressionSettings::withLinkedFields(std::nullopt, MetadataPolicy{false, false, false});
    EXPECT_TRUE(none.stripMetadata());
    // Both values are given and contradict each other; neither is corrected.
    const CompressionSettings given = CompressionSettings::withLinkedFields(false, MetadataPolicy{false, false, false});
    EXPECT_FALSE(given.stripMetadata());
    const CompressionSettings kept = CompressionSettings::withLinkedFields(std::nullopt, std::nullopt, true);
    // Without a rule, the flag picks the original style and keeps the default affix.
    EXPECT_EQ(kept.naming, (NamingRule{Style::original, QStringLiteral("-web"), {}, {}}));
    EXPECT_TRUE(kept.keepOriginalName());
    const NamingRule prefix{Style::prefix, QStringLiteral("web-"), {}, {}};
    const CompressionSettings named = CompressionSettings::withLinkedFields(std::nullopt, std::nullopt, true, prefix);
    EXPECT_EQ(named.naming, prefix);
    EXPECT_TRUE(named.keepOriginalName());
}

TEST(CompressionSettings, ShapeOfTheSizeFields)
{
    struct Case
    {
        bool keepAspect;
        int width, height;
        std::optional<SizeShape> choice;
        SizeShape expected;
    };
    // keepAspectRatio, or a side of 0, means automatic whatever was chosen. Otherwise the box
    // decides: 1080 × 1350 is fourFive even though sixteenNine was chosen, and 1000 × 1000 matches
    // no known box and is custom. An explicit choice of custom is kept even when the box happens
    // to be that of a known shape.
    const Case cases[] = {
        {true, 1080, 1080, SizeShape::custom, SizeShape::automatic},
        {false, 0, 1080, SizeShape::square, SizeShape::automatic},
        {false, 1080, 1080, SizeShape::custom, SizeShape::custom},
        {false, 1080, 1080, std::nullopt, SizeShape::square},
        {false, 1080, 1080, SizeShape::square, SizeShape::square},
        {false, 1000, 1000, std::nullopt, SizeShape::custom},
        {false, 1080, 1350, SizeShape::sixteenNine, SizeShape::fourFive},
        {false, 1080, 1920, std::nullopt, SizeShape::nineSixteen},
    };
    for (const Case& c : cases) {
        CompressionSettings s;
        s.keepAspectRatio = c.keepAspect;
        s.resizeWidth = c.width;
        s.resizeHeight = c.height;
        s.shapeChoice = c.choice;
        EXPECT_EQ(s.sizeShape(), c.expected) << c.width << "x" << c.height;
    }
}

TEST(CompressionSettings, ApplyingAShape)
{
    CompressionSettings s;
    s.maxLongEdge = 2048;
    // Automatic leaves both the long-edge limit and the stored box alone, and there is no exact
    // size to show.
    s.apply(SizeShape::automatic);
    EXPECT_EQ(s.maxLongEdge, 2048);
    EXPECT_TRUE(s.keepAspectRatio);
    EXPECT_EQ(s.shapeChoice, SizeShape::automatic);
    EXPECT_EQ(std::pair(s.resizeWidth, s.resizeHeight), std::pair(1920, 1080));
    EXPECT_FALSE(s.exactSizeLabel());

    s.resizeWidth = 1280;
    s.resizeHeight = 720;
    // An exact size replaces the long-edge limit, so that goes to 0. Custom brings no box of its
    // own and uses the 1280 × 720 already there.
    s.apply(SizeShape::custom);
    EXPECT_EQ(s.maxLongEdge, 0);
    EXPECT_FALSE(s.keepAspectRatio);
    EXPECT_EQ(s.sizeShape(), SizeShape::custom);
    EXPECT_EQ(s.exactSizeLabel(), QStringLiteral("1280 × 720 px"));

    s.maxLongEdge = 1000;
    // A named shape overwrites the box, here with 1620 × 1080, and clears the limit again.
    s.setSizeShape(SizeShape::threeTwo);
    EXPECT_EQ(std::pair(s.resizeWidth, s.resizeHeight), std::pair(1620, 1080));
    EXPECT_EQ(s.maxLongEdge, 0);
    EXPECT_EQ(s.sizeShape(), SizeShape::threeTwo);

    s.apply(SizeShape::fourFive);
    EXPECT_EQ(s.exactSizeLabel(), QStringLiteral("1080 × 1350 px"));
}

TEST(CompressionSettings, LongEdgeSetter)
{
    // The setter treats a value under 640 as no limit and cuts anything above 8192. Reading JSON
    // is looser at the low end, where 400 is kept.
    const std::pair<int, int> cases[] = {{639, 0}, {640, 640}, {8191, 8191}, {8192, 8192}, {20000, 8192}, {-5, 0}, {0, 0}};
    for (const auto& [given, stored] : cases) {
        CompressionSettings s;
        s.setLongEdge(given);
        EXPECT_EQ(s.longEdge(), stored) << given;
    }
}

TEST(CompressionSettings, IgnoringNames)
{
    const CompressionSettings rich = richSettings();
    const CompressionSettings plain = rich.ignoringNames();
    // The naming rule, the save layout and each row's name and suffix are reset. The ids, the
    // qualities and the keepOriginalName flag stay, so the flag can differ from the reset rule.
    EXPECT_EQ(plain.naming, NamingRule());
    EXPECT_EQ(plain.saveInto, SaveLayout::oneFolder);
    EXPECT_EQ(plain.keepOriginalName(), rich.keepOriginalName());
    ASSERT_EQ(plain.outputs.size(), 2);
    EXPECT_TRUE(plain.outputs[1].name.isEmpty() && plain.outputs[1].suffix.isEmpty());
    EXPECT_EQ(plain.outputs[1].id, QStringLiteral("web"));
    EXPECT_EQ(plain.outputs[1].quality, 0.75);

    // Records that differ only in names are equal once stripped, while a change of quality still
    // separates them.
    CompressionSettings renamed = rich;
    renamed.naming.affix = QStringLiteral("-other");
    renamed.outputs[0].suffix = QStringLiteral("-big");
    EXPECT_EQ(renamed.ignoringNames(), plain);
    renamed.quality = 0.5;
    EXPECT_NE(renamed.ignoringNames(), plain);
}

TEST(CompressionSettings, WatermarkPresence)
{
    struct Case
    {
        std::optional<Watermark> mark;
        bool has, placed;
    };
    Watermark text = Watermark::starter(Watermark::Kind::text);
    text.text = QStringLiteral("© Ana");
    Watermark across = text;
    across.isAcross = true;
    Watermark qrAcross = Watermark::starter(Watermark::Kind::qr);
    qrAcross.address = QStringLiteral("example.com");
    qrAcross.isAcross = true;
    // A text mark without text does not count as a watermark. One spread across the picture counts
    // but has no single place, whereas a QR code keeps its place even with isAcross set.
    const Case cases[] = {
        {std::nullopt, false, false},
        {Watermark::starter(Watermark::Kind::text), false, false}, // blank
        {text, true, true},
        {across, true, false},
        {qrAcross, true, true},
    };
    for (const Case& c : cases) {
        CompressionSettings s;
        s.watermark = c.mark;
        EXPECT_EQ(s.hasWatermark(), c.has);
        EXPECT_EQ(s.hasPlacedWatermark(), c.placed);
    }
    // The watermark takes part in equality, both by its presence and by its content.
    CompressionSettings a, b;
    b.watermark = text;
    EXPECT_NE(a, b);
    a.watermark = text;
    EXPECT_EQ(a, b);
}

} // namespace
