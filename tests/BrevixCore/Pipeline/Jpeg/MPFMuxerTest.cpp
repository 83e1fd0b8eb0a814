/*
 * Builds small JPEGs by hand and checks how MPFMuxer measures, splits, strips and joins them.
 * Segments from markerSegment are strung together by jpeg, so the sizes and offsets that the tests
 * expect can be worked out from the parts. What join writes must come back unchanged through
 * primary and secondImage. Damaged input must give no result or, when segments are being removed,
 * come back as it went in.
 */
#include "BrevixCore/Pipeline/Jpeg/MPFMuxer.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

QByteArray markerSegment(quint8 marker, const QByteArray& payload)
{
    // The length field counts its own two bytes but not the marker: a 14-byte payload stores 16
    // and makes an 18-byte segment. It goes high byte first, so a payload may have at most 65533
    // bytes.
    const qsizetype length = payload.size() + 2;
    return QByteArray(1, '\xFF') + char(marker) + char(length >> 8) + char(length) + payload;
}

// The size is passed because the payload holds zero bytes, at which a plain C string would end.
const QByteArray jfif = markerSegment(0xE0, QByteArray("JFIF\0\1\1\0\0\1\0\1\0\0", 14));
// EXIF payload that happens to hold an end-of-image marker: only the segment walk may skip it.
const QByteArray exif = markerSegment(0xE1, QByteArray("Exif\0\0MM\0*\xFF\xD9\0\0", 14));
const QByteArray icc = markerSegment(0xE2, QByteArray("ICC_PROFILE\0\1\1abc", 17));
// Shares marker E2 with the ICC segment above, so only the payload's first bytes tell the two
// apart.
const QByteArray mpfSegment = markerSegment(0xE2, QByteArray("MPF\0MM\0*\0\0\0\x08", 12));
const QByteArray quant = markerSegment(0xDB, QByteArray(65, '\x01'));

// A JPEG made of header segments, a scan whose entropy-coded data is `entropy`, and FF D9.
QByteArray jpeg(std::initializer_list<QByteArray> segments, const QByteArray& entropy = "\x12\x34")
{
    QByteArray out("\xFF\xD8", 2);
    for (const QByteArray& s : segments)
        out += s;
    out += markerSegment(0xDA, QByteArray("\x01\x01\x00\x00\x3F\x00", 6));
    return out + entropy + QByteArray("\xFF\xD9", 2);
}

quint32 bigEndian32(const QByteArray& bytes, qsizetype at)
{
    // Read as unsigned, or a byte from 0x80 up would be sign-extended and spoil the higher bytes.
    // There is no bounds check: the caller needs four bytes from `at`.
    const auto* p = reinterpret_cast<const quint8*>(bytes.constData() + at);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

}

TEST(MPFMuxer, FirstImageEndsAtTheRealEndMarker)
{
    // Stuffed FF 00, a restart marker and a fill byte before a marker all sit in the data.
    const QByteArray entropy = QByteArray::fromHex("12ff0034ffd356ffffd0aa");
    const QByteArray image = jpeg({jfif, exif, quant}, entropy);
    EXPECT_EQ(MPFMuxer::firstImageLength(image), image.size());
    // A second image behind the first must not move the end that was found.
    EXPECT_EQ(MPFMuxer::firstImageLength(image + jpeg({quant})), image.size());

    const QByteArray noEnd = image.first(image.size() - 2);
    QByteArray lengthPastEnd = jpeg({exif});
    // Byte 5 is the low byte of the first segment's length, after FF D8 and FF E1. It turns 16
    // into 127, far past the end of this 34-byte file.
    lengthPastEnd[5] = '\x7F';
    for (const QByteArray& bad : {QByteArray(), QByteArray("\xFF\xD8\xFF\xD9", 4), QByteArray("\xD8\xFF\xFF\xD9\x00", 5),
                                  noEnd, lengthPastEnd})
        EXPECT_FALSE(MPFMuxer::firstImageLength(bad)) << bad.toHex().constData();
}

TEST(MPFMuxer, SecondImageMustFollowTheFirstAtOnce)
{
    const QByteArray primary = jpeg({jfif, mpfSegment, quant});
    const QByteArray gain = jpeg({quant}, "\x77");
    EXPECT_EQ(MPFMuxer::secondImage(primary + gain), gain);
    // Even three padding bytes between the images mean that there is no second one.
    EXPECT_FALSE(MPFMuxer::secondImage(primary + QByteArray(3, '\0') + gain));
    EXPECT_FALSE(MPFMuxer::secondImage(primary));
    // A start marker right behind the primary is not enough: the image there has to be complete.
    EXPECT_FALSE(MPFMuxer::secondImage(primary + QByteArray("\xFF\xD8\xFF\xE0", 4)));
}

TEST(MPFMuxer, RemovingMPFCutsEverySuchSegmentAndNothingElse)
{
    // Both MPF segments go, though not side by side, and the ICC segment between them stays.
    EXPECT_EQ(MPFMuxer::removingMPF(jpeg({jfif, mpfSegment, icc, mpfSegment, quant})), jpeg({jfif, icc, quant}));
    EXPECT_EQ(MPFMuxer::removingMPF(jpeg({jfif, icc})), jpeg({jfif, icc}));
    // After the first scan nothing is header any more.
    const QByteArray afterScan = jpeg({jfif}, mpfSegment);
    EXPECT_EQ(MPFMuxer::removingMPF(afterScan), afterScan);

    QByteArray runsPastEnd = QByteArray("\xFF\xD8", 2) + mpfSegment;
    runsPastEnd[5] = '\x7F';
    // A segment that claims more bytes than the file has is not cut, and the input comes back
    // whole.
    EXPECT_EQ(MPFMuxer::removingMPF(runsPastEnd), runsPastEnd);
    EXPECT_EQ(MPFMuxer::removingMPF("not a jpeg"), QByteArray("not a jpeg"));

    const QByteArray file = jpeg({jfif, mpfSegment, icc}) + jpeg({quant});
    // Here primary does two things: it drops the image behind the first and cuts the MPF segment
    // out of the first.
    EXPECT_EQ(MPFMuxer::primary(file), jpeg({jfif, icc}));
    EXPECT_TRUE(MPFMuxer::hasMPF(file));
    EXPECT_FALSE(MPFMuxer::hasMPF(*MPFMuxer::primary(file)));
    EXPECT_FALSE(MPFMuxer::hasMPF(afterScan));
}

TEST(MPFMuxer, JoinPlacesTheSegmentAfterJfifAndExif)
{
    const QByteArray primary = jpeg({jfif, exif, icc, quant});
    const QByteArray gain = jpeg({quant}, "\x55\x66");
    const auto joined = MPFMuxer::join(primary, gain);
    ASSERT_TRUE(joined);

    // The start marker plus two 18-byte segments put the insertion point at 38, ahead of the ICC
    // segment.
    const qsizetype f = 2 + jfif.size() + exif.size();
    EXPECT_EQ(joined->first(f), primary.first(f));
    // The stored length 0x58 is 88; with the two marker bytes the inserted segment takes 90, the
    // figure used in the offsets below.
    EXPECT_EQ(joined->mid(f, 8), QByteArray("\xFF\xE2\x00\x58MPF\0", 8));
    EXPECT_EQ(joined->mid(f + 90), primary.mid(f) + gain);
    EXPECT_EQ(joined->size(), primary.size() + 90 + gain.size());

    // The parts come back out unchanged.
    EXPECT_EQ(MPFMuxer::secondImage(*joined), gain);
    EXPECT_EQ(MPFMuxer::primary(*joined), primary);
    EXPECT_EQ(MPFMuxer::join(*MPFMuxer::primary(*joined), *MPFMuxer::secondImage(*joined)), joined);
}

TEST(MPFMuxer, SegmentDescribesBothImages)
{
    // A primary of 500 bytes with its header run ending at 20: entry 1 size 590, entry 2 at 562.
    const QByteArray app0 = markerSegment(0xE0, QByteArray(14, 'j'));
    ASSERT_EQ(2 + app0.size(), 20);
    // The entropy data fills what is left of 500: 20 for the start marker and app0, 69 for quant,
    // 10 for the scan header and 2 for the end marker leave 399.
    const QByteArray primary500 = jpeg({app0, quant}, QByteArray(500 - 20 - quant.size() - 10 - 2, '\x11'));
    ASSERT_EQ(primary500.size(), 500);
    const QByteArray gain(300, '\0');
    const QByteArray withGain = QByteArray("\xFF\xD8", 2) + gain;

    struct Case { QByteArray primary; qsizetype insertion; };
    // In the second case no application segment leads the file, so the new one goes straight after
    // FF D8.
    const Case cases[] = {{primary500, 20}, {jpeg({quant}), 2}};
    for (const Case& c : cases) {
        const auto joined = MPFMuxer::join(c.primary, withGain);
        ASSERT_TRUE(joined);
        const QByteArray s = joined->mid(c.insertion, 90);
        const qsizetype p = c.primary.size();
        // The first 58 bytes are the same whatever the image sizes; two 16-byte entries fill the
        // rest of the 90.
        EXPECT_EQ(s.first(58).toHex(), QByteArray("ffe200584d504600" "4d4d002a00000008" "0003"
                                                  "b00000070000000430313030" "b00100040000000100000002"
                                                  "b002000700000020" "00000032" "00000000"));
        EXPECT_EQ(bigEndian32(s, 58), 0x00030000u);
        // The first image's size includes the inserted segment, as it is part of that image once
        // joined.
        EXPECT_EQ(bigEndian32(s, 62), quint32(p + 90));
        EXPECT_EQ(bigEndian32(s, 66), 0u);
        EXPECT_EQ(bigEndian32(s, 70), 0u);
        EXPECT_EQ(bigEndian32(s, 74), 0u);
        EXPECT_EQ(bigEndian32(s, 78), quint32(withGain.size()));
        // Offsets count from the MP header, 8 bytes into the segment after marker, length and
        // "MPF\0". For the 500-byte primary that is 590 - 28 = 562.
        EXPECT_EQ(bigEndian32(s, 82), quint32(p + 90 - (c.insertion + 8)));
        EXPECT_EQ(bigEndian32(s, 86), 0u);
        // The stored offset, counted from the MP header, lands on the second image.
        EXPECT_EQ(joined->mid(c.insertion + 8 + bigEndian32(s, 82)), withGain);
    }
    EXPECT_EQ(bigEndian32(MPFMuxer::join(primary500, withGain)->mid(20, 90), 62), 590u);
    EXPECT_EQ(bigEndian32(MPFMuxer::join(primary500, withGain)->mid(20, 90), 82), 562u);
    EXPECT_EQ(bigEndian32(MPFMuxer::join(jpeg({quant}), withGain)->mid(2, 90), 82), quint32(jpeg({quant}).size() + 80));
}

TEST(MPFMuxer, JoinRefusesWhatItCannotDescribe)
{
    const QByteArray gain = jpeg({quant});
    QByteArray exifPastEnd = jpeg({exif});
    exifPastEnd[5] = '\x7F';
    // A primary that already has an MPF segment is refused, so it has to go through removingMPF or
    // primary first.
    EXPECT_FALSE(MPFMuxer::join(jpeg({jfif, mpfSegment}), gain));
    EXPECT_FALSE(MPFMuxer::join(jpeg({jfif}), {}));
    EXPECT_FALSE(MPFMuxer::join("\xFF\xD8\xFF", gain));
    EXPECT_FALSE(MPFMuxer::join(QByteArray("JFIF not a jpeg"), gain));
    EXPECT_FALSE(MPFMuxer::join(exifPastEnd, gain));
}

TEST(MPFMuxer, CutFilesNeverReadOutsideTheirBytes)
{
    const QByteArray file = *MPFMuxer::join(jpeg({jfif, exif, icc, quant}, "\xFF\x00\x12"), jpeg({quant}));
    // Each length from empty to the whole file is tried, so cuts fall inside markers, length
    // fields, payloads and the scan. Results are ignored: the test is about the reads themselves,
    // which a memory checker can watch.
    for (qsizetype n = 0; n <= file.size(); ++n) {
        const QByteArray cut = file.first(n);
        MPFMuxer::firstImageLength(cut);
        MPFMuxer::secondImage(cut);
        MPFMuxer::primary(cut);
        MPFMuxer::removingMPF(cut);
        MPFMuxer::hasMPF(cut);
        MPFMuxer::join(cut, cut);
    }
}
