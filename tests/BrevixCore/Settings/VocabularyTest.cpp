/*
 * Fixes the vocabulary of the export settings: the stored names, labels, hints and JSON forms that
 * saved settings and the interface depend on. Enumerations are checked through shared helpers that
 * list their cases and convert to and from stored names, with tables giving the expected order and
 * texts. The two structured settings, metadata policy and naming rule, are also decoded from
 * partial and malformed JSON, where an absent key takes its default but a value of the wrong type
 * rejects the whole object. Renaming a stored text breaks these tests even when the label stays
 * the same.
 */
#include "BrevixCore/Json/JsonReader.h"
#include "BrevixCore/Settings/ChromaSubsampling.h"
#include "BrevixCore/Settings/ColourHandling.h"
#include "BrevixCore/Settings/EncoderEffort.h"
#include "BrevixCore/Settings/MetadataPolicy.h"
#include "BrevixCore/Settings/NamingRule.h"
#include "BrevixCore/Settings/OutputFormat.h"

#include <gtest/gtest.h>

namespace {

using nlohmann::json;

TEST(OutputFormat, TableInOfferedOrder)
{
    struct Row
    {
        OutputFormat format;
        const char* stored;
        const char* label;
        const char* extension;
        // Highest bit depth for the format, as returned by maxBitDepth.
        int depth;
        bool effort;
        const char* mime;
    };
    const Row rows[] = {
        {OutputFormat::jpeg, "jpeg", "JPEG", "jpg", 8, false, "image/jpeg"},
        {OutputFormat::png, "png", "PNG", "png", 16, true, "image/png"},
        {OutputFormat::webp, "webp", "WebP", "webp", 8, false, "image/webp"},
        {OutputFormat::avif, "avif", "AVIF", "avif", 8, true, "image/avif"},
        {OutputFormat::heic, "heic", "HEIC", "heic", 10, false, "image/heic"},
        {OutputFormat::jxl, "jxl", "JXL", "jxl", 8, true, "image/jxl"},
    };
    const auto offered = allCases<OutputFormat>();
    // Stops the test on a length mismatch, since the loop indexes rows by the position in the
    // offered list.
    ASSERT_EQ(offered.size(), std::size(rows));
    for (size_t i = 0; i < offered.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.stored);
        EXPECT_EQ(offered[i], row.format);
        EXPECT_EQ(storedName(row.format), row.stored);
        // Together with the line above this proves the round trip: the name written for a format
        // is read back as the same format.
        EXPECT_EQ(fromStoredName<OutputFormat>(std::string_view(row.stored)), row.format);
        EXPECT_EQ(label(row.format), QString::fromUtf8(row.label));
        EXPECT_EQ(fileExtension(row.format), QString::fromUtf8(row.extension));
        EXPECT_EQ(maxBitDepth(row.format), row.depth);
        EXPECT_EQ(usesEffort(row.format), row.effort);
        EXPECT_EQ(mimeType(row.format), QString::fromUtf8(row.mime));
        // The hint wording is left open here; a format merely has to have one.
        EXPECT_FALSE(hint(row.format).isEmpty());
    }
    EXPECT_EQ(contentType(OutputFormat::jpeg), QStringLiteral("public.jpeg"));
    EXPECT_EQ(contentType(OutputFormat::avif), QStringLiteral("public.avif"));
    EXPECT_EQ(hint(OutputFormat::heic), QStringLiteral("Photos on Apple devices"));
}

// Stored names are neither trimmed nor case-folded, and file extensions are not accepted in their
// place: "jpg" fails although it is the extension of jpeg.
TEST(OutputFormat, ParsingIsExactAndCaseSensitive)
{
    for (const char* text : {"jpg", "JPEG", "Jpeg", " jpeg", "gif", ""})
        EXPECT_FALSE(fromStoredName<OutputFormat>(std::string_view(text))) << text;
    // The QString overload must agree with the string_view one used above.
    EXPECT_EQ(fromStoredName<OutputFormat>(QStringLiteral("webp")), OutputFormat::webp);
}

// Unlike stored names, extensions are compared without regard to case and with aliases: JFIF, jpe
// and jpg_large all count as JPEG, and APNG as PNG. Spaces still matter, so " jpg" differs, and
// heif is not an alias of heic.
TEST(OutputFormat, DiffersFromExtension)
{
    struct Case
    {
        OutputFormat format;
        const char* extension;
        bool differs;
    };
    const Case cases[] = {
        {OutputFormat::jpeg, "JPG", false},      {OutputFormat::jpeg, "jpeg", false},
        {OutputFormat::jpeg, "JFIF", false},     {OutputFormat::jpeg, "jpg_large", false},
        {OutputFormat::jpeg, "jpe", false},      {OutputFormat::jpeg, "png", true},
        {OutputFormat::jpeg, " jpg", true},      {OutputFormat::png, "APNG", false},
        {OutputFormat::png, "PNG", false},       {OutputFormat::png, "jpg", true},
        {OutputFormat::heic, "heif", true},      {OutputFormat::webp, "WEBP", false},
        {OutputFormat::avif, "apng", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(differsFromExtension(c.format, QString::fromUtf8(c.extension)), c.differs) << c.extension;
    // A name without an extension differs from every format.
    for (OutputFormat format : allCases<OutputFormat>())
        EXPECT_TRUE(differsFromExtension(format, QString()));
}

TEST(MetadataKeep, PoliciesRoundTripAndUnofferedCombinationsHaveNoChoice)
{
    for (MetadataKeep keep : allCases<MetadataKeep>())
        EXPECT_EQ(metadataKeep(policy(keep)), keep);
    EXPECT_EQ(policy(MetadataKeep::copyrightOnly), (MetadataPolicy{true, false, false}));
    EXPECT_EQ(label(MetadataKeep::allButLocation), QStringLiteral("All but location"));
    EXPECT_FALSE(metadataKeep({true, false, true}));
    EXPECT_FALSE(metadataKeep({false, true, false}));
    EXPECT_FALSE(metadataKeep({false, false, true}));
}

TEST(MetadataPolicy, Json)
{
    const MetadataPolicy empty = *MetadataPolicy::fromJson(json::object());
    EXPECT_EQ(metadataKeep(empty), MetadataKeep::allButLocation);
    // A null camera counts as absent and falls back to true, and the unknown key x is ignored. A 0
    // in the same place, tested below, is rejected because it is not a boolean.
    EXPECT_EQ(MetadataPolicy::fromJson(json::parse(R"({"location": true, "camera": null, "x": 1})")),
              (MetadataPolicy{true, true, true}));
    EXPECT_EQ((MetadataPolicy{false, true, false}.toJson()), json::parse(R"({"copyright":false,"camera":true,"location":false})"));
    for (const char* text : {R"({"camera": 0})", R"([])", R"("nothing")"})
        EXPECT_FALSE(MetadataPolicy::fromJson(json::parse(text))) << text;
}

// The hint is optional and depends on the format. JPEG, WebP and HEIC give none, in line with
// usesEffort being false for them in the format table; AVIF and JXL share one text for every
// effort, and PNG has its own for each.
TEST(EncoderEffort, TextsAndHints)
{
    EXPECT_EQ(detail(EncoderEffort::balanced), QStringLiteral("The encoder’s own recommended setting"));
    EXPECT_EQ(label(EncoderEffort::thorough), QStringLiteral("Thorough"));
    for (EncoderEffort effort : allCases<EncoderEffort>()) {
        for (OutputFormat format : {OutputFormat::jpeg, OutputFormat::webp, OutputFormat::heic})
            EXPECT_FALSE(hint(effort, format));
        EXPECT_EQ(hint(effort, OutputFormat::avif), QStringLiteral("Slower search for a smaller file."));
        EXPECT_EQ(hint(effort, OutputFormat::jxl), hint(effort, OutputFormat::avif));
    }
    // Dereferencing relies on PNG having a hint for each effort; an empty optional here would be
    // undefined behaviour.
    const QString fast = *hint(EncoderEffort::fast, OutputFormat::png);
    const QString balanced = *hint(EncoderEffort::balanced, OutputFormat::png);
    const QString thorough = *hint(EncoderEffort::thorough, OutputFormat::png);
    EXPECT_EQ(thorough, QStringLiteral("About 14% smaller. Around 15 seconds an image."));
    EXPECT_NE(fast, balanced);
    EXPECT_NE(balanced, thorough);
}

// The stored text is the usual ratio notation, not the enumerator name, so "full" does not parse
// while "4:4:4" does. Automatic is the exception, stored as "auto" and shown as "Auto".
TEST(ChromaSubsampling, StoredUnderItsNotation)
{
    const std::pair<ChromaSubsampling, const char*> rows[] = {
        {ChromaSubsampling::automatic, "auto"},
        {ChromaSubsampling::full, "4:4:4"},
        {ChromaSubsampling::horizontal, "4:2:2"},
        {ChromaSubsampling::half, "4:2:0"},
    };
    for (const auto& [chroma, stored] : rows) {
        EXPECT_EQ(toJson(chroma), json(stored));
        EXPECT_EQ(fromStoredName<ChromaSubsampling>(std::string_view(stored)), chroma);
    }
    EXPECT_EQ(label(ChromaSubsampling::automatic), QStringLiteral("Auto"));
    EXPECT_EQ(label(ChromaSubsampling::half), QStringLiteral("4:2:0"));
    EXPECT_FALSE(fromStoredName<ChromaSubsampling>(std::string_view("full")));
    EXPECT_EQ(storedName(ColourHandling::convertToSRGB), "convertToSRGB");
    EXPECT_EQ(label(ColourHandling::keepOriginalProfile), QStringLiteral("Keep the original profile"));
}

// An affix is added only when the style is prefix or suffix and the text is not empty. The
// findReplace and original rules below carry "-web" and still add nothing.
TEST(NamingRule, AddsAffixAndDefaults)
{
    EXPECT_TRUE(NamingRule().addsAffix());
    EXPECT_FALSE((NamingRule{NamingRule::Style::suffix, QString(), {}, {}}.addsAffix()));
    EXPECT_TRUE((NamingRule{NamingRule::Style::prefix, QStringLiteral("x"), {}, {}}.addsAffix()));
    EXPECT_FALSE((NamingRule{NamingRule::Style::findReplace, QStringLiteral("-web"), QStringLiteral("IMG"), {}}.addsAffix()));
    EXPECT_FALSE((NamingRule{NamingRule::Style::original, QStringLiteral("-web"), {}, {}}.addsAffix()));
    // Only the prefix style puts the hyphen at the end, so that it separates the affix from the
    // name that follows.
    EXPECT_EQ(NamingRule::defaultAffix(NamingRule::Style::prefix), QStringLiteral("web-"));
    for (auto style : {NamingRule::Style::original, NamingRule::Style::suffix, NamingRule::Style::findReplace})
        EXPECT_EQ(NamingRule::defaultAffix(style), QStringLiteral("-web"));
    EXPECT_EQ(NamingRule::detail(NamingRule::Style::findReplace), QStringLiteral("Swaps text inside the name"));
}

TEST(NamingRule, Json)
{
    EXPECT_EQ(NamingRule::fromJson(json::object()), NamingRule());
    // The reader's default affix is the suffix default whatever the style.
    const NamingRule prefix = *NamingRule::fromJson(json::parse(R"({"style": "prefix"})"));
    EXPECT_EQ(prefix.style, NamingRule::Style::prefix);
    EXPECT_EQ(prefix.affix, QStringLiteral("-web"));

    // The trailing space in the replacement is deliberate: it must survive the round trip
    // untrimmed.
    const NamingRule rule{NamingRule::Style::findReplace, QStringLiteral("-x"), QStringLiteral("IMG_"), QStringLiteral("Trip ")};
    EXPECT_EQ(rule.toJson(), json::parse(R"({"style":"findReplace","affix":"-x","find":"IMG_","replacement":"Trip "})"));
    EXPECT_EQ(NamingRule::fromJson(rule.toJson()), rule);
    // A misspelt or wrongly cased style fails the whole rule instead of falling back to a default,
    // and so does a numeric affix. A bare null is not treated like an empty object.
    for (const char* text : {R"({"style": "Suffix"})", R"({"style": "find"})", R"({"affix": 3})", R"(null)"})
        EXPECT_FALSE(NamingRule::fromJson(json::parse(text))) << text;
}

} // namespace
