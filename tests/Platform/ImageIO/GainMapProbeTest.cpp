/*
 * Checks when a file counts as carrying a gain map. The helpers splice an XMP segment into a JPEG,
 * and the table joins such files end to end, varying whether a second picture follows and where
 * the declaration stands. A yes needs both.
 */
#include "Platform/ImageIO/GainMapProbe.h"
#include "support/PictureFixtures.h"

#include <gtest/gtest.h>

namespace {

QByteArray xmpSegment(const QByteArray& packet)
{
    // The 29 takes in the identifier's closing zero byte, which a constructor without a length
    // would drop.
    const QByteArray payload = QByteArray("http://ns.adobe.com/xap/1.0/", 29) + packet;
    // The length field counts its own two bytes but not the marker: a 100-byte packet gives 29 +
    // 100 + 2 = 131, stored as 00 83.
    const int length = int(payload.size()) + 2;
    return QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + payload;
}

QByteArray withXmp(const QByteArray& jpeg, const QByteArray& packet)
{
    // The first two bytes are the start marker, which must stay in front of the new segment.
    return jpeg.first(2) + xmpSegment(packet) + jpeg.sliced(2);
}

TEST(GainMapProbe, JpegNeedsASecondPictureAndADeclaration)
{
    const QByteArray plain = PictureFixtures::jpeg(PictureFixtures::quadrants(32, 32));
    const QByteArray adobe = "<rdf:Description xmlns:hdrgm=\"http://ns.adobe.com/hdr-gain-map/1.0/\" hdrgm:Version=\"1.0\"/>";
    const QByteArray apple = "<rdf:Description xmlns:HDRGainMap=\"http://ns.apple.com/HDRGainMap/1.0/\"/>";
    struct Case
    {
        const char* name;
        QByteArray file;
        bool expected;
    };
    // chopped(2) takes off the end marker FF D9, so those cases can write their own ending.
    const Case cases[] = {
        {"plain JPEG", plain, false},
        {"declared in the gain map's XMP", plain + withXmp(plain, adobe), true},
        {"declared in the primary's XMP", withXmp(plain, adobe) + plain, true},
        {"phone camera gain map", plain + withXmp(plain, apple), true},
        {"declared but no second picture", withXmp(plain, adobe), false},
        {"a second picture that is no gain map", plain + plain, false},
        {"a declaration inside the scan data does not count", plain.first(plain.size() - 2) + adobe + "\xFF\xD9" + plain, false},
        {"cut short after the header", withXmp(plain, adobe).first(80), false},
        {"a fill byte before the primary's end", withXmp(plain, adobe).chopped(2) + "\xFF\xFF\xD9" + plain, true},
        {"ends on a lone FF", withXmp(plain, adobe).chopped(2) + "\xFF", false},
        {"PNG", PictureFixtures::png(PictureFixtures::quadrants(8, 8)), false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GainMapProbe::hasGainMap(c.file), c.expected);
    }
}

TEST(GainMapProbe, HeifWithoutAuxiliaryImagesHasNone)
{
    const QByteArray heic = PictureFixtures::heic(PictureFixtures::quadrants(64, 64));
    if (heic.isEmpty())
        GTEST_SKIP() << "no HEIC encoder on this machine";
    EXPECT_FALSE(GainMapProbe::hasGainMap(heic));
    EXPECT_FALSE(GainMapProbe::hasGainMap(heic.first(heic.size() / 3)));
}

}
