/*
 * Makes the proofs' saved watermarks from fixed sample texts. The marks start from one text
 * starter, get their own fields on top and then pass through savedWatermark, which adds the id,
 * the name and the app version.
 */
#include "BrevixUI/Snapshot/ProofWatermarks.h"

#include "BrevixCore/Presets/CustomPreset.h"

namespace {

const QString studio = QStringLiteral("Tovin & Alsek Photography");
const QString studioInitials = QStringLiteral("T&A");
// A reserved example domain: the sample studio has no real site.
const QString studioSite = QStringLiteral("https://tovin-alsek.example");

// The starter is asked for as text and its kind overwritten afterwards, so a QR or image mark
// begins with the text starter's values, not with those of its own kind.
Watermark fromTextStarter(Watermark::Kind kind, const QString& text)
{
    Watermark mark = Watermark::starter(Watermark::Kind::text);
    mark.kind = kind;
    mark.text = text;
    return mark;
}

}

namespace Snapshotter {

SavedWatermark savedWatermark(const QString& name, const Watermark& mark)
{
    // Two calls with the same name and mark give rows with different ids, so rows from separate
    // calls cannot be matched by id.
    return SavedWatermark(QUuid::createUuid(), name, mark, CustomPreset::currentAppVersion());
}

QList<SavedWatermark> sampleWatermarkLibrary()
{
    const Watermark text = fromTextStarter(Watermark::Kind::text, QStringLiteral("© {Year} ") + studio);

    Watermark qr = fromTextStarter(Watermark::Kind::qr, QStringLiteral("© Your name"));
    qr.address = studioSite;

    Watermark image = fromTextStarter(Watermark::Kind::image, QStringLiteral("© Your name"));
    image.imageName = QStringLiteral("monogram.svg");
    image.imageType = QStringLiteral("public.svg-image");
    image.image = QByteArray("\x89\x50", 2);

    return {savedWatermark(QStringLiteral("© ") + studio, text), savedWatermark(QStringLiteral("Website QR"), qr),
            savedWatermark(studioInitials + QStringLiteral(" monogram"), image)};
}

SavedWatermark studioWatermark()
{
    Watermark mark = fromTextStarter(Watermark::Kind::text, QStringLiteral("© Studio"));
    mark.ink = Watermark::Ink::white;
    return savedWatermark(QStringLiteral("Studio"), mark);
}

}
