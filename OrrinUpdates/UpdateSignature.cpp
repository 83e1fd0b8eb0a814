/*
 * Proves two things separately: that bytes in memory were signed with a given key, and that a file
 * on disk has a given length and digest. The file check uses no key, so it proves origin only when
 * its length and digest come from a manifest that already passed verifyBytes().
 */
#include "OrrinUpdates/UpdateSignature.h"

#include "Platform/Files/FilePaths.h"

#include <QCryptographicHash>
#include <QFile>

#include <sodium.h>

namespace UpdateSignature {

namespace {

// The static is initialised once and keeps its result, so a failed start makes every later
// verifyBytes() return false.
bool sodiumReady()
{
    // sodium_init is safe to call more than once; below zero means it cannot work at all.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

}

std::optional<QByteArray> decodeKey(const QString& base64)
{
    // Space around the text is dropped, but a bad character inside it fails the decoding instead
    // of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != crypto_sign_PUBLICKEYBYTES)
        return std::nullopt;
    return decoded.decoded;
}

bool verifyBytes(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKey)
{
    // libsodium gets bare pointers for the signature and the key, so a short array would be read
    // past its end without these size checks.
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES || signature.size() != crypto_sign_BYTES || !sodiumReady())
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.constData()),
                                       reinterpret_cast<const unsigned char*>(bytes.constData()),
                                       static_cast<unsigned long long>(bytes.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.constData()))
        == 0;
}

std::optional<QString> verifyFile(const QString& path, qint64 length, const QByteArray& sha256)
{
    if (sha256.size() != 32)
        return QStringLiteral("The release has no usable signature.");
    if (!FilePaths::isRegularFile(path))
        return QStringLiteral("The downloaded file is missing.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("The downloaded file could not be read.");
    // Compared before hashing, so a file of the wrong size is refused without being read through.
    if (file.size() != length)
        return QStringLiteral("The downloaded file has %1 bytes, not the %2 its signed manifest states.").arg(file.size()).arg(length);
    if (length == 0)
        return QStringLiteral("The downloaded file is empty.");
    QCryptographicHash digest(QCryptographicHash::Sha256);
    // The position after hashing must equal the length, which refuses a file whose end moved while
    // it was read.
    if (!digest.addData(&file) || file.pos() != length)
        return QStringLiteral("The downloaded file could not be read.");
    if (digest.result() != sha256)
        return QStringLiteral("Its signature does not match the file: it was damaged or not made by the Tessary developers.");
    return std::nullopt;
}

}
