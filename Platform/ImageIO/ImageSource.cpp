/*
 * Turns a file or a byte array into a shared, read-only state and answers questions about the
 * picture from it. probe() fills that state once: it sniffs the format, lets the format's decoder
 * read the header, then settles RAW and orientation. The getters read the result and fall back to
 * neutral values when the header could not be read. decode() runs decodeOrThrow(), which decodes,
 * resizes, turns and reports rows in that order, and translates what it throws into a
 * DecodeFailure. Row requests go straight to the JPEG decoder, or are cut from a whole decode for
 * other formats.
 */
#include "Platform/ImageIO/ImageSource.h"

#include "Platform/ImageIO/ColourProfiles.h"
#include "Platform/ImageIO/Decoders/ColourConvert.h"
#include "Platform/ImageIO/Decoders/Decoder.h"
#include "Platform/ImageIO/GainMapProbe.h"
#include "Platform/ImageIO/ImageLimits.h"
#include "Platform/ImageIO/OrientationTransform.h"
#include "Platform/ImageIO/PropertyReader.h"
#include "Platform/ImageIO/Resampler.h"
#include "Platform/ImageIO/RowFeed.h"
#include "Platform/ImageIO/SourceBytes.h"
#include "Platform/Threads/SpareCores.h"

#include <QFileInfo>

#include <mutex>
#include <new>

// Filled by probe() and const afterwards, which is what lets copies of a source share it between
// threads. Only the two mutable members change later, under the once flag.
struct ImageSource::State {
    std::shared_ptr<const SourceBytes> bytes;
    PictureFormat format = PictureFormat::unknown;
    // Empty when the format has no probe or its header could not be read; `format` may still name
    // the container then.
    std::optional<SourceInfo> info;
    mutable std::once_flag propertiesOnce;
    mutable QVariantMap properties;
};

namespace {

bool isTiffRawExtension(const QString& path)
{
    static const QStringList kExtensions { QStringLiteral("nef"), QStringLiteral("nrw"), QStringLiteral("arw"), QStringLiteral("srf"),
        QStringLiteral("sr2"), QStringLiteral("dng"), QStringLiteral("pef"), QStringLiteral("srw"), QStringLiteral("3fr"),
        QStringLiteral("erf"), QStringLiteral("kdc"), QStringLiteral("mos"), QStringLiteral("iiq"), QStringLiteral("rwl"),
        QStringLiteral("mef"), QStringLiteral("raw") };
    // suffix() gives the part after the last dot, without the dot, so "IMG.1.NEF" is looked up as
    // "nef".
    return kExtensions.contains(QFileInfo(path).suffix().toLower());
}

// The steps depend on their order: the RAW attempt needs the TIFF probe's result, and the
// orientation step needs the final format. It returns a state even for unknown bytes, so an opened
// source can still have a count of 0.
std::shared_ptr<ImageSource::State> probe(std::shared_ptr<const SourceBytes> bytes, const QString& path)
{
    auto state = std::make_shared<ImageSource::State>();
    state->bytes = bytes;
    state->format = PictureFormats::sniff(bytes->head(64));
    const DecoderEntry decoder = Decoders::forFormat(state->format);
    if (decoder.probe)
        state->info = decoder.probe(bytes->view());
    if (state->format == PictureFormat::tiff && state->info
        && (!state->info->typeIdentifier.isEmpty() || (!path.isEmpty() && isTiffRawExtension(path)))) {
        // A DNG, NEF, ARW... is a TIFF on the outside; LibRaw develops it when it recognises it.
        if (auto raw = Decoders::probeRaw(bytes->view())) {
            // Format and info are replaced together, because later calls pick the decoder by the
            // format and hand it this info. When the RAW probe gives nothing, both stay those of
            // the plain TIFF.
            state->format = PictureFormat::raw;
            state->info = raw;
        }
    }
    if (state->info && (state->format == PictureFormat::jpeg || state->format == PictureFormat::png || state->format == PictureFormat::webp)) {
        // These formats keep their orientation in EXIF.
        const int stored = PropertyReader::exifOrientation(bytes->view(), *state->info);
        // Zero or less means that no usable orientation was found, and the picture then counts as
        // upright.
        state->info->orientation = stored > 0 ? stored : 1;
    }
    return state;
}

}

ImageSource::ImageSource(std::shared_ptr<const State> state)
    : m_state(std::move(state))
{
}

std::optional<ImageSource> ImageSource::open(const QString& path)
{
    auto bytes = SourceBytes::openFile(path);
    if (!bytes)
        return std::nullopt;
    return ImageSource(probe(bytes, path));
}

std::optional<QSize> ImageSource::storedSize(const QString& path)
{
    // Most files hold their size in their first kilobytes: a small head is read first, and a
    // megabyte only where that does not tell (a JPEG's frame header behind long metadata).
    // Reading a megabyte of every file first kept the command line's batch on one thread for
    // about 8 ms before its first picture could start (28 large pictures).
    constexpr qint64 headSizes[] = {64 << 10, 1 << 20};
    const auto sizeOf = [](const ImageSource& source) -> std::optional<QSize> {
        if (source.count() < 1 || source.pixelWidth() < 1 || source.pixelHeight() < 1)
            return std::nullopt;
        return QSize(source.pixelWidth(), source.pixelHeight());
    };
    // Where the file is to be read whole for other questions anyway, it is read whole at once.
    if (!SourceBytes::ReuseScope::active()) {
        for (const qint64 headBytes : headSizes) {
            // A head that cannot be opened ends the loop, and the full open() below gives the
            // final answer.
            const auto head = SourceBytes::openFileHead(path, headBytes);
            if (!head)
                break;
            const PictureFormat format = PictureFormats::sniff(head->head(64));
            const bool sizeInFront = format == PictureFormat::jpeg || format == PictureFormat::png
                || format == PictureFormat::webp || format == PictureFormat::bmp;
            // Fewer bytes than asked for means the file ended. A file of exactly 65536 bytes is
            // not known to be whole in the first round, only in the second, where 65536 is less
            // than 1048576.
            const bool whole = head->size() < headBytes;
            if (sizeInFront || whole) {
                // A probe of a cut head may fail only because the size lies further on, so a
                // failure here moves on to the larger head unless the file was whole.
                if (const std::optional<QSize> size = sizeOf(ImageSource(probe(head, path))))
                    return size;
                if (whole)
                    return std::nullopt;
            }
        }
    }
    // Headers past the first megabyte (large metadata before a JPEG's frame), or a format that
    // may keep its size anywhere.
    const std::optional<ImageSource> source = open(path);
    return source ? sizeOf(*source) : std::nullopt;
}

std::optional<ImageSource> ImageSource::fromData(const QByteArray& data)
{
    auto bytes = SourceBytes::fromData(data);
    if (!bytes)
        return std::nullopt;
    // With no path there is no extension to go by, so RAW data is tried as such only when the TIFF
    // probe itself set a type identifier.
    return ImageSource(probe(bytes, QString()));
}

PictureFormat ImageSource::format() const
{
    // A sniffed signature is not enough: without a readable header the format is reported as
    // unknown. Members that need the sniffed value read m_state->format instead.
    return m_state->info ? m_state->format : PictureFormat::unknown;
}

QString ImageSource::typeIdentifier() const
{
    const PictureFormat f = format();
    if (f == PictureFormat::raw && m_state->info && !m_state->info->typeIdentifier.isEmpty())
        return m_state->info->typeIdentifier;
    if (f == PictureFormat::unknown) // a known container with a broken header still names its type
        return PictureFormats::typeIdentifier(m_state->format);
    return PictureFormats::typeIdentifier(f);
}

int ImageSource::count() const
{
    return m_state->info ? m_state->info->frameCount : 0;
}

std::optional<QVariantMap> ImageSource::properties(int index) const
{
    if (index != 0 || !m_state->info)
        return std::nullopt;
    // The dictionary is read on the first request only, and other threads asking meanwhile wait
    // for it. If the reader throws, the flag stays unset and the next call tries again.
    std::call_once(m_state->propertiesOnce, [this] { m_state->properties = PropertyReader::read(m_state->bytes->view(), *m_state->info); });
    return m_state->properties;
}

QByteArray ImageSource::iccProfile() const { return m_state->info ? m_state->info->iccProfile : QByteArray(); }

// The tests run from general to particular: no profile, an unusable one, one the picture keeps,
// and only then the CMYK case. A CMYK picture with a CMYK profile that is not kept gives
// converted; with an RGB profile that is not kept it gives mismatched.
ImageSource::ProfileUse ImageSource::profileUse() const
{
    const QByteArray icc = iccProfile();
    if (icc.isEmpty())
        return ProfileUse::none;
    if (ColourProfiles::isDamaged(icc))
        return ProfileUse::damaged;
    if (!pictureProfile().isEmpty())
        return ProfileUse::kept;
    // `info` can be read without a check here, since a profile that is not empty can only have
    // come from it.
    const bool cmyk = m_state->info->colorModel == QLatin1String("CMYK");
    return cmyk && ColourConvert::profileColourSpace(icc) == "CMYK" ? ProfileUse::converted : ProfileUse::mismatched;
}

QByteArray ImageSource::pictureProfile() const
{
    return m_state->info ? Decoders::keptProfile(m_state->info->iccProfile, m_state->info->colorModel) : QByteArray();
}
int ImageSource::pixelWidth() const { return m_state->info ? m_state->info->width : 0; }
int ImageSource::pixelHeight() const { return m_state->info ? m_state->info->height : 0; }
int ImageSource::orientation() const { return m_state->info ? m_state->info->orientation : 1; }
bool ImageSource::hasAlpha() const { return m_state->info && m_state->info->hasAlpha; }
int ImageSource::bitDepth() const { return m_state->info ? m_state->info->bitDepth : 0; }

bool ImageSource::isCutShort() const
{
    // The sniffed format is used rather than format(), so a file whose header could not be read
    // can still be found cut short. A format without such a check answers false.
    const DecoderEntry decoder = Decoders::forFormat(m_state->format);
    return decoder.cutShort && m_state->bytes && decoder.cutShort(m_state->bytes->view());
}

bool ImageSource::hasGainMap() const
{
    return m_state->info && m_state->bytes && GainMapProbe::hasGainMap(m_state->bytes->view());
}

QByteArray ImageSource::xmpPacket() const
{
    if (!m_state->info)
        return {};
    if (!m_state->info->metadata.xmp.isEmpty())
        return m_state->info->metadata.xmp;
    // Formats whose metadata Exiv2 reads from the file: find the packet in the bytes.
    const QByteArrayView all = m_state->bytes->view();
    // The first packet in the file wins, and a start tag without its end tag gives an empty
    // result.
    const qsizetype begin = all.indexOf("<x:xmpmeta");
    if (begin < 0)
        return {};
    const qsizetype end = all.indexOf("</x:xmpmeta>", begin);
    // 12 is the length of the closing tag, which belongs to the packet: a start at 100 and an end
    // tag at 500 give 412 bytes. toByteArray() copies them, so the result does not depend on the
    // source staying alive.
    return end < 0 ? QByteArray() : all.sliced(begin, end - begin + 12).toByteArray();
}

namespace {

// Does the work of decode() and lets exceptions through. An empty result carries no reason;
// decode() works out afterwards whether the size was at fault.
std::optional<Picture> decodeOrThrow(const ImageSource::State& state, const ImageSource::DecodeOptions& options)
{
    if (!state.info)
        return std::nullopt;
    const SourceInfo& info = *state.info;
    const DecoderEntry decoder = Decoders::forFormat(state.format);
    // The declared size is checked before the decoder runs, so nothing is decoded for a picture
    // beyond the limits.
    if (!decoder.decode || !ImageLimits::fits(info.width, info.height))
        return std::nullopt;
    const auto [targetW, targetH] = Resampler::fittedSize(info.width, info.height, options.maxPixelSize);
    // Tells the decoder how far it may shrink the picture by itself. For 6000 x 4000 with a limit
    // of 1500 the target is 1500 x 1000 and this is 1500; without a limit it is 0.
    const int minLongEdge = options.maxPixelSize > 0 ? qMax(targetW, targetH) : 0;
    // The decoder's rows are the result's only at the stored size and standing as stored.
    const bool rowsAsDecoded = options.rows && state.format == PictureFormat::jpeg && targetW == info.width
        && targetH == info.height && (!options.applyOrientation || info.orientation == 1);
    std::optional<Picture> picture = rowsAsDecoded ? Decoders::decodeJpeg(state.bytes->view(), info, minLongEdge, options.rows)
                                                   : decoder.decode(state.bytes->view(), info, minLongEdge);
    if (!picture || picture->isNull())
        return std::nullopt;
    // decode() promises straight alpha, so premultiplied pixels are converted here, ahead of the
    // resize and the turn.
    if (picture->premultiplied)
        *picture = picture->unpremultipliedCopy();
    if (options.maxPixelSize > 0) {
        // The decoder's own size (DCT scaling, half-size RAW) lies between source and target; the
        // target comes from the source's size so that every decoder gives the same result size.
        if (targetW != picture->width || targetH != picture->height) {
            // The picture is moved into the resize and must not be read again until the result is
            // assigned back.
            auto resized = Resampler::resize(std::move(*picture), targetW, targetH);
            if (!resized)
                return std::nullopt;
            picture = std::move(resized);
        }
    }
    // Turning comes after resizing because the target size is in stored orientation: 4000 x 3000
    // with orientation 6 and a limit of 1000 becomes 1000 x 750, then 750 x 1000.
    if (options.applyOrientation)
        *picture = OrientationTransform::apply(*picture, info.orientation);
    if (options.rows) {
        // Begun already by the decoder when its rows were the result's, and then nothing changes.
        options.rows->begin(*picture);
        options.rows->keep(picture->pixels);
        // The height is the turned picture's, so that 750 x 1000 result reports 1000 rows. Every
        // failing return lies above this block, which leaves the feed untouched by it.
        options.rows->advance(picture->height);
    }
    return picture;
}

}

std::optional<Picture> ImageSource::decode(const DecodeOptions& options, DecodeFailure* failure) const
{
    DecodeFailure why = DecodeFailure::undecodable;
    std::optional<Picture> picture;
    try {
        picture = decodeOrThrow(*m_state, options);
    } catch (const SpareCores::Stopped&) {
        // This handler has to stand before the catch-all, which would otherwise turn a stop into
        // an undecodable file.
        throw; // the picture's work was stopped: it ends as stopped, not as a file that failed
    } catch (const std::bad_alloc&) {
        why = DecodeFailure::outOfMemory;
    } catch (const Decoders::DamagedData&) {
        why = DecodeFailure::damaged;
    } catch (...) {
        // A library's own exception: this picture is not one we can decode.
    }
    // A side of 0 or less is no size a picture can have: such a file is not one we can decode.
    if (!picture && why == DecodeFailure::undecodable && m_state->info && m_state->info->width >= 1
        && m_state->info->height >= 1 && !ImageLimits::fits(m_state->info->width, m_state->info->height))
        why = DecodeFailure::tooLarge;
    // Written on every normal return, success included, so a caller may reuse the variable. When
    // Stopped is thrown it keeps its old value.
    if (failure)
        *failure = picture ? DecodeFailure::none : why;
    return picture;
}

std::optional<QImage> ImageSource::decodeJpegForScreen(int maxLongEdge, int orientation) const
{
    if (!m_state->info || m_state->format != PictureFormat::jpeg)
        return std::nullopt;
    try {
        return Decoders::decodeJpegForScreen(m_state->bytes->view(), *m_state->info, maxLongEdge, orientation);
    } catch (...) {
        // Unlike in decode(), whatever is thrown ends as none here, SpareCores::Stopped included.
        return std::nullopt;
    }
}

std::optional<QList<Picture>> ImageSource::jpegRowsAsWritten(const ByteFeed& bytes, QSize size, const QList<RowRange>& ranges)
{
    const std::optional<SourceInfo> info = Decoders::probeJpeg(bytes);
    // The size the caller expects is compared with the one in the header, so rows of a different
    // picture are never returned. The ranges are checked against that same height before any
    // decoding.
    if (!info || QSize(info->width, info->height) != size || !RowRange::sortedApartWithin(ranges, info->height))
        return std::nullopt;
    try {
        return Decoders::decodeJpegRows(bytes, *info, ranges);
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QList<Picture>> ImageSource::jpegRowsOf(const QByteArray& file, const JpegCoefficients& coefficients, QSize size,
                                                      const QList<RowRange>& ranges)
{
    // Even with the coefficients at hand the file's header is probed, because the size and the
    // ranges are checked against what the file declares.
    const std::optional<SourceInfo> info = Decoders::probeJpeg(QByteArrayView(file));
    if (!info || QSize(info->width, info->height) != size || !RowRange::sortedApartWithin(ranges, info->height))
        return std::nullopt;
    try {
        return Decoders::decodeJpegRows(QByteArrayView(file), *info, ranges, coefficients);
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QList<Picture>> ImageSource::jpegRowsOf(const ByteFeed& file, const JpegCoefficients& coefficients, QSize size,
                                                      const QList<RowRange>& ranges)
{
    const std::optional<SourceInfo> info = Decoders::probeJpeg(file);
    if (!info || QSize(info->width, info->height) != size || !RowRange::sortedApartWithin(ranges, info->height))
        return std::nullopt;
    try {
        // The feed serves for the header and the coefficients for the rows, so this need not wait
        // for the encoder to finish writing.
        return Decoders::decodeJpegRows(file, *info, ranges, coefficients);
    } catch (const SpareCores::Stopped&) {
        throw;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QList<Picture>> ImageSource::decodeRows(const QList<RowRange>& ranges) const
{
    if (!m_state->info || !RowRange::sortedApartWithin(ranges, m_state->info->height))
        return std::nullopt;
    if (m_state->format == PictureFormat::jpeg) {
        try {
            return Decoders::decodeJpegRows(m_state->bytes->view(), *m_state->info, ranges);
        } catch (const SpareCores::Stopped&) {
            throw;
        } catch (...) {
            return std::nullopt;
        }
    }
    DecodeOptions asStored;
    // Row numbers count stored rows, so the picture must not be turned. maxPixelSize stays 0,
    // which keeps the full size for the same reason.
    asStored.applyOrientation = false;
    const std::optional<Picture> whole = decode(asStored);
    // The ranges were checked against the declared height; a decode of another height would make
    // the offsets below wrong.
    if (!whole || whole->height != m_state->info->height)
        return std::nullopt;
    QList<Picture> bands;
    for (const RowRange& range : ranges) {
        // Copying the whole picture carries over its width and its other fields; only the height
        // and the pixels are then replaced.
        Picture band = *whole;
        band.height = range.count;
        // Rows lie one after another, so a range is one run of bytes: first 100 and count 20 at
        // 4000 bytes per line take 80000 bytes from offset 400000.
        band.pixels = whole->pixels.sliced(range.first * whole->bytesPerLine(), range.count * whole->bytesPerLine());
        bands.append(std::move(band));
    }
    return bands;
}
