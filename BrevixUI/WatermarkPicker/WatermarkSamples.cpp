/*
 * Paints two synthetic photos, encodes them as JPEG files and wraps each in a batch item that
 * points at its file. watermarkSampleItems drives this on its first call: it gets the process's
 * folder, has one file written per table row, and keeps the resulting list. Failures travel as
 * empty values, so a missing folder gives an empty list and a failed file loses just its own item.
 */
#include "BrevixUI/WatermarkPicker/WatermarkSamples.h"

#include "BrevixCore/Pipeline/PlatformEncoders/JpegEncoder.h"
#include "Platform/Files/SafeFileOps.h"
#include "Platform/Files/WorkFolders.h"
#include "Platform/ImageIO/Picture.h"

#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr int sampleWidth = 1600;
constexpr int sampleHeight = 1067;
const QString folderPrefix = QStringLiteral("watermark-samples-");
// Folders of earlier runs that nobody holds any more are cleared after a day.
constexpr qint64 leftoverSeconds = 24 * 3600;

struct Look
{
    QColor top, middle, bottom; // gradient stops 0, 0.55 and 1, from the top edge down
    QColor disc;
    QColor band;
};

Look lookOf(bool bright)
{
    // The values fill Look by position: three gradient stops, disc, band. The disc is translucent
    // (alpha 0.9 or 0.6), so the gradient tints it, while the band is opaque.
    if (bright)
        return {QColor::fromRgbF(0.96f, 0.92f, 0.84f), QColor::fromRgbF(0.78f, 0.66f, 0.5f),
                QColor::fromRgbF(0.92f, 0.88f, 0.8f), QColor::fromRgbF(1, 1, 1, 0.9f), QColor::fromRgbF(0.62f, 0.62f, 0.62f)};
    return {QColor::fromRgbF(0.1f, 0.11f, 0.16f), QColor::fromRgbF(0.22f, 0.2f, 0.18f), QColor::fromRgbF(0.08f, 0.08f, 0.1f),
            QColor::fromRgbF(0.85f, 0.85f, 0.85f, 0.6f), QColor::fromRgbF(0.14f, 0.14f, 0.14f)};
}

QImage drawSample(bool bright)
{
    QImage image(sampleWidth, sampleHeight, QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const Look look = lookOf(bright);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(QPointF(0, 0), QPointF(0, sampleHeight));
    gradient.setColorAt(0, look.top);
    gradient.setColorAt(0.55, look.middle);
    gradient.setColorAt(1, look.bottom);
    painter.fillRect(image.rect(), gradient);
    // The disc and the band are placed from the bottom edge up, as the samples were laid out.
    const double discBottom = 554.84;
    // The disc spans 1067 - 554.84 - 140 = 372.16 to 512.16 from the top, and the band starts at
    // 1067 - 448 = 619, so the two never touch.
    const double discSide = 140;
    painter.setPen(Qt::NoPen);
    painter.setBrush(look.disc);
    painter.drawEllipse(QRectF(1088, sampleHeight - discBottom - discSide, discSide, discSide));
    const int bandHeight = 448;
    painter.fillRect(QRect(0, sampleHeight - bandHeight, sampleWidth, bandHeight), look.band);
    painter.end();
    return image;
}

struct SampleRow
{
    int id;
    const char* shownName;
    const char* fileName;
    bool bright;
};

constexpr SampleRow sampleRows[] = {
    {-1, "Bright corner.jpg", "bright-corner.jpg", true},
    {-2, "Dark corner.jpg", "dark-corner.jpg", false},
};

// This process's folder for the samples, held while it runs and removed as it ends; folders
// left by runs that ended without removing theirs go after a day.
class SampleFolder
{
public:
    SampleFolder()
    {
        const FileResult<QString> parent = WorkFolders::userTemporaryFolder();
        if (!parent)
            return;
        WorkFolders::sweepStaleFolders(parent.value(), folderPrefix, leftoverSeconds);
        // If this fails, m_held is left as it was; path() and the destructor both read an empty
        // path as "no folder".
        if (FileResult<WorkFolders::HeldFolder> folder = WorkFolders::createHeldFolder(parent.value(), folderPrefix))
            m_held = std::move(folder.value());
    }
    ~SampleFolder()
    {
        if (!m_held.path().isEmpty())
            WorkFolders::removeTree(m_held.path());
    }
    // Two objects with one path would each remove the folder, the first while the other still
    // hands it out.
    SampleFolder(const SampleFolder&) = delete;
    SampleFolder& operator=(const SampleFolder&) = delete;

    // None when no private folder could be made.
    std::optional<QString> path() const
    {
        return m_held.path().isEmpty() ? std::nullopt : std::optional(m_held.path());
    }

private:
    WorkFolders::HeldFolder m_held;
};

std::optional<QString> sampleFolder()
{
    // Built on the first call and destroyed at normal exit, which is when the folder goes. That
    // first call comes from the item list's initialiser, so the folder outlives the list.
    static const SampleFolder folder;
    return folder.path();
}

}

std::optional<QString> writeWatermarkSample(const QString& path, bool bright)
{
    const QImage image = drawSample(bright);
    if (image.isNull())
        return std::nullopt;
    JpegEncoder::Options options;
    options.quality = 0.9;
    const QByteArray bytes = JpegEncoder::encode(Picture::fromQImage(image), options, {});
    if (bytes.isEmpty())
        return std::nullopt;
    // Into a folder of our own; a name that is somehow taken is never written over.
    const FileResult<QString> written = SafeFileOps::writeToFreeName(bytes, path);
    // Success under another name counts as failure here: the caller asked for exactly `path`, so
    // the stray file is removed again.
    if (!written || written.value() != path) {
        if (written)
            QFile::remove(written.value());
        return std::nullopt;
    }
    return path;
}

QList<BatchItem> makeWatermarkSampleItems(const QString& folder)
{
    QList<BatchItem> items;
    for (const SampleRow& row : sampleRows) {
        const std::optional<QString> path = writeWatermarkSample(folder + QStringLiteral("/") + QLatin1String(row.fileName), row.bright);
        if (!path)
            continue;
        BatchItem item;
        // The id comes from the row, not from the position: with the bright file lost, the list
        // holds just id -2.
        item.id = row.id;
        item.sourceURL = *path;
        item.fileName = QString::fromUtf8(row.shownName);
        item.originalBytes = 0;
        item.status = ItemStatus::ready();
        item.crop = CropChoice::centred();
        items.append(item);
    }
    return items;
}

const QList<BatchItem>& watermarkSampleItems()
{
    // The outcome is kept whatever it is, so an empty or short list is not tried again in this
    // run.
    static const QList<BatchItem> items = [] {
        const std::optional<QString> folder = sampleFolder();
        return folder ? makeWatermarkSampleItems(*folder) : QList<BatchItem>{};
    }();
    return items;
}
