// The PNG decoder's direct road against libpng: every layout it takes decodes to libpng's pixels
// (full size and shrunk), and every file it finds fault with is left to libpng, so that the decoder
// as a whole gives exactly libpng's picture or failure. The files are written here, row filters and
// chunks chosen one by one, so that each filter, layout and fault is certain to be in them.
#include "Platform/ImageIO/Decoders/PngDirect.h"
#include "Platform/Threads/SpareCores.h"
#include "support/LaneForms.h"
#include "support/PictureFixtures.h"

#include <QBuffer>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>
#include <new>

namespace {

void put32(QByteArray& out, quint32 v)
{
    out.append(char(v >> 24)).append(char(v >> 16)).append(char(v >> 8)).append(char(v));
}

QByteArray chunk(QByteArrayView type, QByteArrayView data)
{
    QByteArray body = type.toByteArray() + data.toByteArray();
    QByteArray out;
    put32(out, quint32(data.size()));
    out += body;
    put32(out, quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    return out;
}

QByteArray zlibStream(const QByteArray& raw, int windowBits = 15)
{
    z_stream z {};
    deflateInit2(&z, 6, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&z, uLong(raw.size()))), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(raw.constData()));
    z.avail_in = uInt(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(qsizetype(z.total_out));
    deflateEnd(&z);
    return out;
}

int paethPredictor(int a, int b, int c)
{
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// A PNG file: its header, its stored rows (unfiltered, packed as the file holds them) and what is
// done to them on the way into chunks.
struct Layout {
    int width = 16;
    int height = 10;
    int depth = 8;
    int colourType = 2;
    int firstFilter = 0;               // row y is filtered with (firstFilter + y) % 5
    QList<QByteArray> beforeData;      // chunks between IHDR and IDAT
    int dataChunkBytes = 0;            // IDAT chunks of this size (0: one chunk)
    bool emptyDataChunks = false;      // a zero-length IDAT first, in the middle and last
    int windowBits = 15;
    int paletteSize = 0;               // stored indexes stay below it

    int channels() const { return colourType == 0 || colourType == 3 ? 1 : colourType == 2 ? 3 : colourType == 4 ? 2 : 4; }
    int rowBytes() const { return (width * channels() * depth + 7) / 8; }
    int pixelBytes() const { return std::max(1, channels() * depth / 8); }
};

QByteArray storedRows(const Layout& l, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray rows(qsizetype(l.height) * l.rowBytes(), '\0');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i] = char(random.bounded(256));
        if (l.colourType == 3 && l.depth == 8)
            rows[i] = char(random.bounded(l.paletteSize));
    }
    if (l.colourType == 3 && l.depth < 8) // every packed index below the palette's size
        for (qsizetype i = 0; i < rows.size(); ++i) {
            uchar packed = 0;
            for (int at = 0; at < 8; at += l.depth)
                packed = uchar(packed << l.depth | random.bounded(qMin(l.paletteSize, 1 << l.depth)));
            rows[i] = char(packed);
        }
    return rows;
}

QByteArray filteredRows(const Layout& l, const QByteArray& rows)
{
    const int n = l.rowBytes(), bpp = l.pixelBytes();
    QByteArray out;
    const QByteArray zero(n, '\0');
    for (int y = 0; y < l.height; ++y) {
        const auto* row = reinterpret_cast<const uchar*>(rows.constData()) + qsizetype(y) * n;
        const auto* up = y == 0 ? reinterpret_cast<const uchar*>(zero.constData()) : row - n;
        const int filter = (l.firstFilter + y) % 5;
        out.append(char(filter));
        for (int i = 0; i < n; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = up[i], c = i >= bpp ? up[i - bpp] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? paethPredictor(a, b, c) : 0;
            out.append(char(row[i] - predicted));
        }
    }
    return out;
}

QByteArray header(const Layout& l, int interlace = 0)
{
    QByteArray ihdr;
    put32(ihdr, quint32(l.width));
    put32(ihdr, quint32(l.height));
    ihdr.append(char(l.depth)).append(char(l.colourType)).append('\0').append('\0').append(char(interlace));
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr);
}

QByteArray dataChunks(const Layout& l, const QByteArray& stream)
{
    QByteArray out;
    const qsizetype step = l.dataChunkBytes > 0 ? l.dataChunkBytes : stream.size();
    if (l.emptyDataChunks)
        out += chunk("IDAT", {});
    for (qsizetype at = 0; at < stream.size(); at += step) {
        out += chunk("IDAT", stream.mid(at, step));
        if (l.emptyDataChunks && at == 0)
            out += chunk("IDAT", {});
    }
    if (l.emptyDataChunks)
        out += chunk("IDAT", {});
    return out;
}

QByteArray pngFile(const Layout& l, const QByteArray& stream)
{
    return header(l) + l.beforeData.join() + dataChunks(l, stream) + chunk("IEND", {});
}

QByteArray pngFile(const Layout& l, quint32 seed = 1)
{
    return pngFile(l, zlibStream(filteredRows(l, storedRows(l, seed)), l.windowBits));
}

QByteArray paletteChunk(int entries)
{
    QByteArray rgb;
    for (int i = 0; i < entries; ++i)
        rgb.append(char(i * 37)).append(char(255 - i)).append(char(i * 11 + 3));
    return chunk("PLTE", rgb);
}

QByteArray samples16(std::initializer_list<int> values)
{
    QByteArray out;
    for (const int v : values)
        out.append(char(v >> 8)).append(char(v & 0xff));
    return out;
}

// What the decoder makes of a file: a picture, no picture, or memory ran out.
struct Outcome {
    std::optional<Picture> picture;
    bool outOfMemory = false;
    bool operator==(const Outcome&) const = default;
};

using Decode = std::function<std::optional<Picture>(QByteArrayView, const SourceInfo&, int)>;

Outcome decodeWith(const Decode& decode, const QByteArray& bytes, int minLongEdge = 0)
{
    const std::optional<SourceInfo> info = Decoders::probePng(bytes);
    if (!info)
        return {};
    try {
        return { decode(bytes, *info, minLongEdge) };
    } catch (const std::bad_alloc&) {
        return { std::nullopt, true };
    }
}

Outcome throughLibpng(const QByteArray& bytes, int minLongEdge = 0)
{
    return decodeWith(Decoders::decodePngThroughLibpng, bytes, minLongEdge);
}

// The direct road alone, with the profile the decoder adds to its picture.
std::optional<Picture> directly(const QByteArray& bytes, int minLongEdge = 0)
{
    const std::optional<SourceInfo> info = Decoders::probePng(bytes);
    if (!info)
        return std::nullopt;
    std::optional<Picture> picture = PngDirect::decode(bytes, *info, minLongEdge);
    if (picture)
        picture->iccProfile = Decoders::keptProfile(info->iccProfile, info->colorModel);
    return picture;
}

// The file is read by the direct road, to libpng's picture, at full size and shrunk by 2 and 3.
void expectTakenAsLibpngReadsIt(const QByteArray& bytes, const std::string& what)
{
    SCOPED_TRACE(what);
    const std::optional<SourceInfo> info = Decoders::probePng(bytes);
    ASSERT_TRUE(info);
    const int longEdge = qMax(info->width, info->height);
    for (const int minLongEdge : { 0, longEdge / 2, longEdge / 3 }) {
        SCOPED_TRACE(minLongEdge);
        const Outcome libpng = throughLibpng(bytes, minLongEdge);
        ASSERT_TRUE(libpng.picture);
        const std::optional<Picture> direct = directly(bytes, minLongEdge);
        ASSERT_TRUE(direct);
        EXPECT_TRUE(*direct == *libpng.picture);
        EXPECT_TRUE(decodeWith(Decoders::decodePng, bytes, minLongEdge) == libpng);
    }
}

struct ColourLayout {
    int colourType;
    int depth;
    int paletteSize;
};

const ColourLayout kLayouts[] = {
    { 0, 1, 0 }, { 0, 2, 0 }, { 0, 4, 0 }, { 0, 8, 0 }, { 0, 16, 0 }, { 2, 8, 0 }, { 2, 16, 0 },
    { 3, 1, 2 }, { 3, 2, 3 }, { 3, 4, 16 }, { 3, 8, 200 }, { 4, 8, 0 }, { 4, 16, 0 }, { 6, 8, 0 }, { 6, 16, 0 },
};

Layout layoutOf(const ColourLayout& c, int width, int height = 10)
{
    Layout l;
    l.width = width;
    l.height = height;
    l.colourType = c.colourType;
    l.depth = c.depth;
    l.paletteSize = c.paletteSize;
    if (c.colourType == 3)
        l.beforeData = { paletteChunk(c.paletteSize) };
    return l;
}

std::string nameOf(const Layout& l)
{
    return "colour type " + std::to_string(l.colourType) + ", " + std::to_string(l.depth) + " bits, " + std::to_string(l.width) + " x "
        + std::to_string(l.height) + ", first filter " + std::to_string(l.firstFilter);
}

TEST(PngDirectDecode, TakesEveryPlainLayoutAndFilterWithLibpngsPixels)
{
    // Widths of one pixel, odd ones that end inside a byte of packed samples, and a wider one; each
    // first row under every filter (the rest of the rows take turns).
    for (const ColourLayout& c : kLayouts)
        for (const int width : { 1, 13, 70 })
            for (int first = 0; first < 5; ++first) {
                Layout l = layoutOf(c, width);
                l.firstFilter = first;
                expectTakenAsLibpngReadsIt(pngFile(l, quint32(width + first)), nameOf(l));
            }
}

// The filters undone one byte at a time as the format defines them: the reference for the
// unfilter's vector forms.
bool unfilteredByTheBook(QByteArray& rows, int height, int rowBytes, int pixelBytes)
{
    const QByteArray zero(rowBytes, '\0');
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<uchar*>(rows.data()) + qsizetype(y) * (1 + rowBytes);
        uchar* row = line + 1;
        const uchar* up = y == 0 ? reinterpret_cast<const uchar*>(zero.constData()) : row - 1 - rowBytes;
        if (line[0] > 4)
            return false;
        for (int i = 0; i < rowBytes; ++i) {
            const int a = i >= pixelBytes ? row[i - pixelBytes] : 0, b = up[i], c = i >= pixelBytes ? up[i - pixelBytes] : 0;
            const int f = line[0];
            row[i] = uchar(row[i] + (f == 1 ? a : f == 2 ? b : f == 3 ? (a + b) / 2 : f == 4 ? paethPredictor(a, b, c) : 0));
        }
    }
    return true;
}

// Rows are unfiltered as the format defines it, whatever filters follow each other (rows of
// Average and Paeth are undone two at a time): every sequence of three filter types, every pixel
// size the decoder takes, rows of 1 to 40 pixels and a few longer; a filter type that does not
// exist fails, also right after a pair.
TEST(PngDirectDecode, UnfiltersEveryRunOfFilterTypesAsTheFormatDefinesIt)
{
    QRandomGenerator random(5);
    const std::vector<int> widths = LaneForms::widthsToFortyAnd({ 63, 64, 65, 300 });
    for (const int pixelBytes : { 1, 2, 3, 4, 6, 8 })
        for (const int width : widths)
            for (int filters = 0; filters < 125; ++filters) {
                const int rowBytes = width * pixelBytes, height = 3;
                QByteArray rows(qsizetype(height) * (1 + rowBytes) + 8, '\0');
                for (char& byte : rows)
                    byte = char(random.bounded(256));
                for (int y = 0, f = filters; y < height; ++y, f /= 5)
                    rows[qsizetype(y) * (1 + rowBytes)] = char(f % 5);
                QByteArray expected = rows;
                ASSERT_TRUE(unfilteredByTheBook(expected, height, rowBytes, pixelBytes));
                ASSERT_TRUE(PngDirect::unfilter(reinterpret_cast<uchar*>(rows.data()), height, size_t(rowBytes), pixelBytes));
                EXPECT_EQ(rows.first(rows.size() - 8), expected.first(expected.size() - 8))
                    << pixelBytes << " bytes a pixel, " << width << " wide, filters " << filters % 5 << ", "
                    << filters / 5 % 5 << ", " << filters / 25;
            }
    for (const std::vector<int>& filters : std::vector<std::vector<int>> { { 3, 4, 5 }, { 4, 5 }, { 5 } }) {
        const int rowBytes = 9;
        QByteArray rows(qsizetype(filters.size()) * (1 + rowBytes) + 8, '\0');
        for (size_t y = 0; y < filters.size(); ++y)
            rows[qsizetype(y) * (1 + rowBytes)] = char(filters[y]);
        EXPECT_FALSE(PngDirect::unfilter(reinterpret_cast<uchar*>(rows.data()), quint32(filters.size()), rowBytes, 3))
            << filters.size() << " rows";
    }
}

// Opaque 8-bit RGB rows are made RGBA by every form of the loop this processor has (over the
// picture's own memory at full size, where the rows lie after the pixels they become), to
// libpng's pixels: every width from 1 to 40, and either side of a few longer steps.
TEST(PngDirectDecode, MakesOpaqueRgbRowsAsLibpngDoesInEveryForm)
{
    using LaneForms::Form;
    const LaneForms::AllAllowedAgain again;
    const std::vector<Form> forms = LaneForms::everyFormHere();
    const std::vector<int> widths = LaneForms::widthsToFortyAnd({ 47, 48, 49, 63, 64, 65, 200 });
    for (const Form form : forms)
        for (const int width : widths) {
            LaneForms::use(form);
            Layout l = layoutOf({ 2, 8, 0 }, width, 3);
            l.firstFilter = width % 5;
            expectTakenAsLibpngReadsIt(pngFile(l, quint32(width)), std::string(LaneForms::name(form)) + ", " + nameOf(l));
        }
}

TEST(PngDirectDecode, TakesTransparencyKeysAndPaletteAlphaAsLibpngExpandsThem)
{
    struct Case {
        const char* name;
        ColourLayout colour;
        QByteArray transparency;
    };
    const Case cases[] = {
        { "grey 8 keyed", { 0, 8, 0 }, samples16({ 0x40 }) },
        { "grey 2 keyed", { 0, 2, 0 }, samples16({ 2 }) },
        { "grey 1 keyed", { 0, 1, 0 }, samples16({ 1 }) },
        { "grey 16 keyed", { 0, 16, 0 }, samples16({ 0x4000 }) },
        { "RGB 8 keyed", { 2, 8, 0 }, samples16({ 0x40, 0x41, 0x42 }) },
        { "RGB 16 keyed", { 2, 16, 0 }, samples16({ 0x4000, 0x4100, 0x4200 }) },
        { "palette 8, alpha for some entries", { 3, 8, 200 }, QByteArray("\x00\x80\xff\x10", 4) },
        { "palette 4, alpha for every entry", { 3, 4, 16 }, QByteArray(16, '\x55') },
    };
    for (const Case& c : cases) {
        Layout l = layoutOf(c.colour, 24, 12);
        l.beforeData.append(chunk("tRNS", c.transparency));
        // The key colour is in the picture: its first pixels are made to hold it.
        QByteArray rows = storedRows(l, 3);
        if (c.colour.colourType != 3) {
            const QByteArray key = c.colour.depth == 16 ? c.transparency : [&] {
                QByteArray low;
                for (qsizetype i = 1; i < c.transparency.size(); i += 2)
                    low.append(c.transparency[i]);
                return low;
            }();
            if (c.colour.depth >= 8)
                rows.replace(0, key.size(), key);
            else
                rows[0] = char(c.colour.depth == 1 ? 0xaa : 0xa5); // stored values 1,0,1,0... / 2,2,1,1
        }
        const QByteArray file = pngFile(l, zlibStream(filteredRows(l, rows)));
        expectTakenAsLibpngReadsIt(file, c.name);
        const Outcome libpng = throughLibpng(file);
        ASSERT_TRUE(libpng.picture);
        EXPECT_TRUE(libpng.picture->hasTransparency()) << c.name;
    }
}

TEST(PngDirectDecode, GathersImageDataFromAnyRunOfChunks)
{
    struct Case {
        const char* name;
        int chunkBytes;
        bool empty;
        int windowBits;
    };
    const Case cases[] = {
        { "chunks of 7 bytes", 7, false, 15 },
        { "one byte a chunk", 1, false, 15 },
        { "zero-length chunks first, between and last", 50, true, 15 },
        { "a window smaller than the largest, that holds the whole picture", 0, false, 12 },
    };
    // RGBA rows take more room than their pixels; RGB and grey ones less, leaving room in front for
    // the gathered data.
    for (const ColourLayout& colour : { ColourLayout { 6, 8, 0 }, ColourLayout { 2, 8, 0 }, ColourLayout { 0, 8, 0 } })
        for (const Case& c : cases) {
            Layout l = layoutOf(colour, 31, 9);
            l.dataChunkBytes = c.chunkBytes;
            l.emptyDataChunks = c.empty;
            l.windowBits = c.windowBits;
            expectTakenAsLibpngReadsIt(pngFile(l), c.name + (", " + nameOf(l)));
        }
}

TEST(PngDirectDecode, RowsSplitOverSpareCoresComeOutAsInOnePass)
{
    // A picture's work may use the idle cores: its rows are expanded and averaged in bands, each
    // of which must start its blocks where one pass over the picture would.
    const SpareCores::PictureWork working;
    if (SpareCores::spare() < 1)
        GTEST_SKIP() << "one core: nothing is split";
    for (const ColourLayout& c : { ColourLayout { 2, 8, 0 }, ColourLayout { 6, 16, 0 }, ColourLayout { 3, 4, 16 } }) {
        Layout l = layoutOf(c, 45, 301);
        l.firstFilter = 4;
        expectTakenAsLibpngReadsIt(pngFile(l), nameOf(l));
    }
}

TEST(PngDirectDecode, AStoppedPicturesDecodeEndsMidWayAsStopped)
{
    // At full size and shrunk (its rows averaged in bands on spare cores): the decode asks after
    // inflating and as its rows go, ends as stopped, not as a file that failed, and asks no more.
    const SpareCores::PictureWork working;
    const QByteArray file = pngFile(layoutOf({ 2, 8, 0 }, 45, 400));
    for (const int minLongEdge : { 0, 100 }) {
        SCOPED_TRACE(minLongEdge);
        int asked = 0;
        const std::function<bool()> stopsAtTheThirdQuestion = [&] { return ++asked >= 3; };
        const SpareCores::StopWhen stopWhen(stopsAtTheThirdQuestion);
        EXPECT_THROW(decodeWith(Decoders::decodePng, file, minLongEdge), SpareCores::Stopped);
        EXPECT_EQ(asked, 3);
    }
}

TEST(PngDirectDecode, ReadsTheTestsOwnPicturesAndOtherWritersFilesAsLibpngDoes)
{
    const QImage quadrants = PictureFixtures::quadrants(64, 48);
    const QImage seeThrough = PictureFixtures::quadrants(64, 48, true);
    QByteArray fromQt;
    {
        QBuffer buffer(&fromQt);
        buffer.open(QIODevice::WriteOnly);
        seeThrough.save(&buffer, "PNG");
    }
    PictureFixtures::Metadata camera;
    camera.make = QStringLiteral("Maker");
    camera.dateTimeOriginal = QStringLiteral("2024:05:06 07:08:09");
    const std::pair<const char*, QByteArray> files[] = {
        { "RGB", PictureFixtures::png(quadrants) },
        { "RGBA", PictureFixtures::png(seeThrough) },
        { "16-bit", PictureFixtures::png(seeThrough, true) },
        { "grey", PictureFixtures::png(quadrants.convertToFormat(QImage::Format_Grayscale8)) },
        { "a Display P3 profile", PictureFixtures::png(quadrants, false, PictureFixtures::displayP3Profile()) },
        { "a grey profile", PictureFixtures::png(quadrants.convertToFormat(QImage::Format_Grayscale8), false, PictureFixtures::greyProfile()) },
        { "metadata written by Exiv2", PictureFixtures::withMetadata(PictureFixtures::png(quadrants), camera) },
        { "Qt's writer", fromQt },
    };
    for (const auto& [name, bytes] : files) {
        ASSERT_FALSE(bytes.isEmpty()) << name;
        expectTakenAsLibpngReadsIt(bytes, name);
    }
    // Colour and other chunks libpng reads without changing the pixels, before and after the data.
    Layout described = layoutOf({ 2, 8, 0 }, 20, 12);
    QByteArray chromaticities;
    for (const int v : { 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000 })
        put32(chromaticities, quint32(v));
    described.beforeData = { chunk("sRGB", QByteArray(1, '\0')), chunk("gAMA", QByteArray::fromHex("0000b18f")), chunk("cHRM", chromaticities),
        chunk("sBIT", "\x05\x06\x05"), chunk("pHYs", QByteArray::fromHex("00000b1300000b1301")), chunk("tEXt", QByteArray("Title\0x", 7)) };
    const QByteArray stream = zlibStream(filteredRows(described, storedRows(described, 5)));
    expectTakenAsLibpngReadsIt(header(described) + described.beforeData.join() + dataChunks(described, stream)
            + chunk("tIME", QByteArray::fromHex("07e80506070809")) + chunk("IEND", {}),
        "colour chunks and text");
    // The profile travels with the picture as before.
    const QByteArray p3 = PictureFixtures::displayP3Profile();
    const Outcome withProfile = decodeWith(Decoders::decodePng, PictureFixtures::png(quadrants, false, p3));
    ASSERT_TRUE(withProfile.picture);
    EXPECT_EQ(withProfile.picture->iccProfile, p3);
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

// The chunk of this type (the first one), as [start of its length, end of its checksum).
std::pair<qsizetype, qsizetype> chunkAt(const QByteArray& file, QByteArrayView type)
{
    const qsizetype at = file.indexOf(type.toByteArray()) - 4;
    const auto* p = reinterpret_cast<const uchar*>(file.constData()) + at;
    const qsizetype length = (qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
    return { at, at + 12 + length };
}

// Mends the checksum of the chunk that starts at `at` after a change inside it.
QByteArray mended(QByteArray file, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(file.constData()) + at;
    const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | p[3];
    QByteArray crc;
    put32(crc, quint32(crc32(0, p + 4, length + 4)));
    file.replace(at + 8 + qsizetype(length), 4, crc);
    return file;
}

TEST(PngDirectDecode, LeavesEveryFileItFindsFaultWithToLibpng)
{
    Layout plain = layoutOf({ 2, 8, 0 }, 40, 30);
    plain.dataChunkBytes = 300;
    const QByteArray raw = filteredRows(plain, storedRows(plain, 9));
    const QByteArray stream = zlibStream(raw);
    const QByteArray good = pngFile(plain, stream);
    ASSERT_TRUE(directly(good));
    const auto [dataStart, dataEnd] = chunkAt(good, "IDAT");
    const qsizetype iend = good.size() - 12;

    Layout withText = plain;
    withText.beforeData = { chunk("tEXt", "Comment\0hello") };
    const QByteArray texted = pngFile(withText, stream);
    const auto [textStart, textEnd] = chunkAt(texted, "tEXt");

    Layout palette = layoutOf({ 3, 8, 200 }, 20, 8);
    const QByteArray paletteRows = storedRows(palette, 4);
    QByteArray beyondPalette = paletteRows;
    beyondPalette[37] = char(230);

    QByteArray badFilter = raw;
    badFilter[(1 + plain.rowBytes()) * 5] = char(5);
    QByteArray smallWindow = stream;
    smallWindow[0] = char(0x18); // a 512-byte window for 3,630 bytes of rows
    smallWindow[1] = char(31 - (0x18 * 256) % 31);
    QByteArray badAdler = stream;
    badAdler[badAdler.size() - 1] = char(badAdler.back() ^ 1);

    Layout interlaced = plain;
    Layout rgbaWithKey = layoutOf({ 6, 8, 0 }, 10, 10);
    rgbaWithKey.beforeData = { chunk("tRNS", samples16({ 1, 2, 3 })) };
    Layout keyOutOfRange = layoutOf({ 0, 4, 0 }, 10, 10);
    keyOutOfRange.beforeData = { chunk("tRNS", samples16({ 16 })) };
    Layout transparencyFirst = layoutOf({ 3, 8, 200 }, 10, 10);
    transparencyFirst.beforeData = { chunk("tRNS", "\x10"), paletteChunk(200) };
    Layout longTransparency = layoutOf({ 3, 4, 4 }, 10, 10);
    longTransparency.beforeData.append(chunk("tRNS", QByteArray(5, '\x20')));
    Layout unknownCritical = plain;
    unknownCritical.beforeData = { chunk("CRIT", "x") };
    Layout paletteForGrey = layoutOf({ 0, 8, 0 }, 10, 10);
    paletteForGrey.beforeData = { paletteChunk(4) };

    const QByteArray splitAfterText = header(plain) + chunk("IDAT", stream.left(100)) + chunk("tEXt", "a\0b") + chunk("IDAT", stream.mid(100))
        + chunk("IEND", {});

    const std::pair<const char*, QByteArray> faults[] = {
        { "cut inside the image data", good.left(dataStart + 100) },
        { "cut before IEND", good.left(iend) },
        { "cut inside IEND", good.left(good.size() - 2) },
        { "a wrong checksum on image data", withByte(good, dataEnd - 1, char(good[dataEnd - 1] ^ 1)) },
        { "a wrong checksum on a text before the data", withByte(texted, textEnd - 1, char(texted[textEnd - 1] ^ 1)) },
        { "a wrong checksum on IEND", withByte(good, good.size() - 1, char(good.back() ^ 1)) },
        { "bytes after IEND", good + QByteArray(4, '\0') },
        { "data after the zlib stream", pngFile(plain, stream + "junk") },
        { "a zlib stream that ends a row early", pngFile(plain, zlibStream(raw.left(raw.size() - 1))) },
        { "a zlib stream with a row too many", pngFile(plain, zlibStream(raw + raw.left(1 + plain.rowBytes()))) },
        { "a zlib stream cut short", pngFile(plain, stream.left(stream.size() - 6)) },
        { "a wrong Adler-32", pngFile(plain, badAdler) },
        { "an unknown filter type", pngFile(plain, zlibStream(badFilter)) },
        { "a window too small for the rows", pngFile(plain, smallWindow) },
        { "image data split by another chunk", splitAfterText },
        { "interlaced", header(interlaced, 1) + dataChunks(interlaced, stream) + chunk("IEND", {}) },
        { "an animation", PictureFixtures::withApngFrameCount(good, 3) },
        { "a palette index beyond the palette", pngFile(palette, zlibStream(filteredRows(palette, beyondPalette))) },
        { "a palette with no PLTE", header(palette) + chunk("IDAT", zlibStream(filteredRows(palette, paletteRows))) + chunk("IEND", {}) },
        { "a palette for a grey picture", pngFile(paletteForGrey) },
        { "tRNS before PLTE", pngFile(transparencyFirst) },
        { "tRNS longer than the palette", pngFile(longTransparency) },
        { "tRNS on a picture with alpha", pngFile(rgbaWithKey) },
        { "tRNS beyond the bit depth", pngFile(keyOutOfRange) },
        { "an unknown critical chunk", pngFile(unknownCritical) },
        { "a bit depth the colour type has not", mended(withByte(good, 24, 4), 8) },
        { "a header far larger than its data", PictureFixtures::pngDeclaring(16000, 16000) },
        { "a header beyond the decoder's limits", PictureFixtures::pngDeclaring(70000, 10) },
    };
    for (const auto& [name, bytes] : faults) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(directly(bytes));
        EXPECT_TRUE(decodeWith(Decoders::decodePng, bytes) == throughLibpng(bytes));
    }
}

TEST(PngDirectDecode, DamagedFilesEndAsLibpngEndsThem)
{
    // Seeded damage to small files of several layouts, half of it with the chunk's checksum
    // mended so that it reaches the header, palette and transparency checks: whatever the direct
    // road takes must decode as libpng decodes it, and the decoder must end as libpng ends.
    Layout keyed = layoutOf({ 0, 4, 0 }, 9, 7);
    keyed.beforeData = { chunk("tRNS", samples16({ 5 })) };
    Layout paletted = layoutOf({ 3, 2, 3 }, 11, 6);
    paletted.beforeData.append(chunk("tRNS", "\x00\x90"));
    Layout sixteen = layoutOf({ 6, 16, 0 }, 5, 5);
    sixteen.dataChunkBytes = 40;
    const QByteArray seeds[] = { pngFile(keyed), pngFile(paletted), pngFile(sixteen), PictureFixtures::png(PictureFixtures::quadrants(8, 6)) };
    QRandomGenerator random(125);
    int taken = 0;
    for (const QByteArray& seed : seeds)
        for (int round = 0; round < 400; ++round) {
            QByteArray damaged = seed;
            const qsizetype at = 8 + qsizetype(random.bounded(quint32(seed.size() - 8)));
            damaged[at] = char(random.bounded(256));
            if (random.bounded(2)) {
                // Mend the checksum of the chunk the damaged byte lies in.
                for (qsizetype start = 8; start + 12 <= damaged.size();) {
                    const auto* p = reinterpret_cast<const uchar*>(seed.constData()) + start;
                    const qsizetype end = start + 12 + ((qsizetype(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3]);
                    if (at < end) {
                        if (at >= start + 4 && end <= damaged.size())
                            damaged = mended(damaged, start);
                        break;
                    }
                    start = end;
                }
            }
            SCOPED_TRACE(damaged.toHex().toStdString());
            const Outcome libpng = throughLibpng(damaged);
            if (const std::optional<Picture> direct = directly(damaged)) {
                ++taken;
                ASSERT_TRUE(libpng.picture);
                ASSERT_TRUE(*direct == *libpng.picture);
            }
            ASSERT_TRUE(decodeWith(Decoders::decodePng, damaged) == libpng);
        }
    // Damage to ancillary bytes or mended text still leaves files the direct road reads.
    EXPECT_GT(taken, 0);
}

}
