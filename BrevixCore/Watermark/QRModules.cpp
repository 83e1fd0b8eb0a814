#include "BrevixCore/Watermark/QRModules.h"

#include <qrencode.h>

#include <memory>

namespace {

bool fitsLatin1(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}

// The smallest code (version 1) has 21 modules a side; anything smaller is not a code.
constexpr int smallestCount = 21;

}

std::optional<QRModules> QRModules::make(const QString& text, bool highCorrection)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QByteArray bytes = fitsLatin1(trimmed) ? trimmed.toLatin1() : trimmed.toUtf8();

    // Byte mode for every text, version chosen by the library; it gives the modules without any
    // quiet zone, so no margin has to be trimmed off. Null when the text is too long.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char*>(bytes.constData()), 0,
                          highCorrection ? QR_ECLEVEL_H : QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || code->width < smallestCount)
        return std::nullopt;

    QRModules modules;
    modules.count = code->width;
    modules.dark.resize(size_t(code->width) * size_t(code->width));
    for (size_t i = 0; i < modules.dark.size(); ++i)
        modules.dark[i] = (code->data[i] & 1) != 0;
    return modules;
}
