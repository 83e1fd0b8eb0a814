/*
 * Tests the AVIF encoder at two levels. Whole encodes of generated ramps are decoded again and
 * compared for pixels, size, colour profile and leftover metadata. The helpers that map settings
 * and blank the encoder's XMP packet are checked on small values and hand-made bytes, which reach
 * edge cases that a real encode would not produce on demand.
 */
#include "BrevixCore/Pipeline/Encoders/AvifEncoding.h"
#include "EncoderTestPictures.h"
#include "Platform/ImageIO/ColourProfiles.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

using namespace EncoderTestPictures;

TEST(AvifEncoding, QualityMapsOntoTheQuantizerAndEffortOntoSpeed)
{
    // The quantizer runs backwards, 63 for the worst quality and 0 for the best: 0.6 gives 63 x
    // 0.4 = 25.2, so 25, and 0.5 gives 31.5, so 32. At 0.999 the product is 0.063 but the result
    // is 1, because 0 is kept for full quality. Values outside 0 to 1 are clamped.
    const std::pair<double, int> quantizers[] = { { 1.0, 0 }, { 0.0, 63 }, { 0.6, 25 }, { 0.5, 32 },
        { 0.999, 1 }, { 0.8, 13 }, { -1.0, 63 }, { 2.0, 0 } };
    for (const auto& [quality, quantizer] : quantizers)
        EXPECT_EQ(AvifEncoding::quantizer(quality), quantizer) << quality;
    EXPECT_EQ(AvifEncoding::speed(EncoderEffort::fast), 9);
    EXPECT_EQ(AvifEncoding::speed(EncoderEffort::balanced), 6);
    EXPECT_EQ(AvifEncoding::speed(EncoderEffort::thorough), 2);
}

TEST(AvifEncoding, DecodesBackToTheSamePictureWithinLossyTolerance)
{
    struct Case {
        const char* name;
        Picture picture;
    };
    const Case cases[] = {
        { "opaque", ramps(96, 64) },
        { "odd sides", ramps(33, 17) },
        { "with alpha", ramps(64, 48, true) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto avif = AvifEncoding::encodeAVIF(c.picture, 9, 0.9);
        ASSERT_TRUE(avif.ok()) << avif.error().description().toStdString();
        const auto back = decode(avif.value());
        ASSERT_TRUE(back);
        ASSERT_EQ(back->width, c.picture.width);
        ASSERT_EQ(back->height, c.picture.height);
        // Alpha is compared everywhere, colour only where both pixels have some alpha, since a
        // fully clear pixel has no visible colour to keep.
        const Difference d = difference(c.picture, *back, true);
        EXPECT_LT(d.mean, 4.0);
        EXPECT_LT(d.largest, 64);
    }
}

TEST(AvifEncoding, LowerQualityGivesASmallerFile)
{
    // The two encodes differ in quality alone, so the size order can come from nothing else.
    const Picture picture = ramps(128, 96);
    const auto high = AvifEncoding::encodeAVIF(picture, 9, 0.95);
    const auto low = AvifEncoding::encodeAVIF(picture, 9, 0.2);
    ASSERT_TRUE(high.ok());
    ASSERT_TRUE(low.ok());
    EXPECT_LT(low.value().size(), high.value().size());
}

TEST(AvifEncoding, KeepsAProfileThatIsNotSRGB)
{
    // Without its profile a Display P3 picture would be shown as if it were sRGB: duller colours.
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    Picture wide = ramps(32, 24);
    wide.iccProfile = p3;
    const auto avif = AvifEncoding::encodeAVIF(wide, 9, 0.8);
    ASSERT_TRUE(avif.ok());
    const auto source = ImageSource::fromData(avif.value());
    ASSERT_TRUE(source);
    // The profile must come back byte for byte; a merely similar one would fail here.
    EXPECT_EQ(source->iccProfile(), p3);

    const auto plain = AvifEncoding::encodeAVIF(ramps(32, 24), 9, 0.8);
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(ColourProfiles::isSRGB(ImageSource::fromData(plain.value())->iccProfile()));
}

TEST(AvifEncoding, NullPictureFailsToEncode)
{
    const auto avif = AvifEncoding::encodeAVIF(Picture {}, 6, 0.6);
    ASSERT_FALSE(avif.ok());
    EXPECT_EQ(avif.error(), CodecError::encodingFailed());
}

TEST(AvifEncoding, EmptyPacketHasItsFixedLengths)
{
    // Together these make 183 bytes, the shortest packet that can be blanked: a new beginning of
    // 164 and a closing of 19, with spaces filling whatever lies between.
    EXPECT_EQ(AvifEncoding::emptyXMPPacket().size(), 164);
    EXPECT_EQ(AvifEncoding::xmpClosing().size(), 19);
}

// Blanking keeps the file's length, because AVIF stores the positions of its data as byte offsets,
// and a shift would make them point at the wrong place.
TEST(AvifEncoding, BlankingOverwritesOnlyTheEncodersOwnPacket)
{
    const QByteArray head("....ftypavif....meta", 20);
    const QByteArray tail("mdat\x01\x02\x03", 7);
    const auto packet = [](const QByteArray& body) {
        return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>" + body + "<?xpacket end=\"w\"?>";
    };
    // The name stands in two attributes, so both must go, and the 120 spaces bring the packet over
    // the 183 bytes that blanking needs.
    const QByteArray own = packet("<x:xmpmeta><rdf:Description xmp:CreatorTool=\"libavif 0.11\" dc:title=\"libavif\"/>"
                                  "</x:xmpmeta>"
        + QByteArray(120, ' '));
    ASSERT_GE(own.size(), 183);

    const QByteArray blanked = AvifEncoding::blankEncoderXMP(head + own + tail);
    ASSERT_EQ(blanked.size(), head.size() + own.size() + tail.size());
    EXPECT_TRUE(blanked.startsWith(head + AvifEncoding::emptyXMPPacket() + ' '));
    EXPECT_TRUE(blanked.endsWith(AvifEncoding::xmpClosing() + tail));
    EXPECT_FALSE(blanked.contains("libavif"));

    struct Case {
        const char* name;
        QByteArray bytes;
    };
    // Each case breaks one condition and must come back unchanged. The foreign packet is long
    // enough, so only its name saves it; the short one has our name but just 53 + 7 + 19 = 79
    // bytes.
    const Case untouched[] = {
        { "no packet", head + tail },
        { "a packet naming someone else", head + packet(QByteArray(200, 'x') + "CreatorTool=\"Other\"") + tail },
        { "our packet, too short to blank", head + packet("libavif") + tail },
        { "no end instruction", head + own.left(own.size() - 19) + tail },
        { "an end instruction that never closes", head + own.left(own.size() - 2) },
        { "the end before the begin", "<?xpacket end=\"w\"?>libavif" + own.left(60) },
    };
    for (const Case& c : untouched)
        EXPECT_EQ(AvifEncoding::blankEncoderXMP(c.bytes), c.bytes) << c.name;
}

TEST(AvifEncoding, FirstRangeFindsTheNeedleAtOrAfterTheStart)
{
    const QByteArray hay("abcabc");
    using Range = std::optional<std::pair<qsizetype, qsizetype>>;
    struct Case {
        QByteArray needle;
        qsizetype from;
        Range expected;
    };
    // Ranges are half-open, and the start limits where a match may begin: from 1 the first "bc"
    // still counts as 1 to 3, from 2 the next one is 4 to 6. An empty needle and a negative start
    // give nothing, unlike QByteArray::indexOf, which finds an empty needle and counts a negative
    // start from the end.
    const Case cases[] = {
        { "bc", 0, std::pair<qsizetype, qsizetype> { 1, 3 } },
        { "bc", 1, std::pair<qsizetype, qsizetype> { 1, 3 } },
        { "bc", 2, std::pair<qsizetype, qsizetype> { 4, 6 } },
        { "bc", 5, std::nullopt },
        { "", 0, std::nullopt },
        { "abcabcx", 0, std::nullopt },
        { "a", 6, std::nullopt },
        { "a", 99, std::nullopt },
        { "a", -1, std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvifEncoding::firstRange(c.needle, hay, c.from), c.expected) << c.needle.constData() << " from " << c.from;
}

// Checks on a real encode what the blanking test checks on made-up bytes: no packet is left, and
// no Exif appears when none was given.
TEST(AvifEncoding, OutputsCarryNoPacketOfTheEncoder)
{
    const auto avif = AvifEncoding::encodeAVIF(ramps(16, 16), 9, 0.6);
    ASSERT_TRUE(avif.ok());
    EXPECT_FALSE(avif.value().contains("<?xpacket begin"));
    EXPECT_FALSE(avif.value().contains("Exif"));
}
