#include "OrrinUpdates/UpdateSignature.h"

#include "Platform/Files/FilePaths.h"

#include <QFile>

#include <sodium.h>

namespace UpdateSignature {

namespace {

bool sodiumReady()
{
    // sodium_init is safe to call more than once; below zero means it cannot work at all.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}

std::optional<QByteArray> decodeKey(const QString& base64)
{
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    return decoded.decoded;
}

std::optional<QString> verifyFile(const QString& path, qint64 length, const QByteArray& signature,
                                  const QByteArray& publicKey)
{
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES)
        return QStringLiteral("The release has no usable signature.");
    if (!sodiumReady())
        return QStringLiteral("The signature checker could not start.");
    if (!FilePaths::isRegularFile(path))
        return QStringLiteral("The downloaded file is missing.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The downloaded file could not be read.");
    if (file.size() != length)
        return QStringLiteral("The downloaded file has %1 bytes, not the %2 the update feed states.").arg(file.size()).arg(length);
    if (length == 0)
        return QStringLiteral("The downloaded file is empty.");
    const uchar* bytes = file.map(0, length);
    if (!bytes)
        return QStringLiteral("The downloaded file could not be read.");
    const int verdict = crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()), bytes,
                                                    static_cast<unsigned long long>(length),
                                                    reinterpret_cast<const unsigned char*>(publicKey.constData()));
    file.unmap(const_cast<uchar*>(bytes));
    if (verdict != 0)
        return QStringLiteral("Its signature does not match the file: it was damaged or not made by the Tessary developers.");
    return std::nullopt;
}

}
