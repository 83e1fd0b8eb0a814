// The check every download passes before anything is done with it: its length is the one the
// feed stated, and an Ed25519 signature over the whole file verifies against the public key this
// build carries (libsodium's crypto_sign_verify_detached).
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace UpdateSignature {

// The 32-byte public key from its base64 text; none for anything else.
std::optional<QByteArray> decodeKey(const QString& base64);

// None when the file at `path` has exactly `length` bytes and `signature` (64 bytes) signs it
// under `publicKey` (32 bytes); otherwise why not, in words for the user.
std::optional<QString> verifyFile(const QString& path, qint64 length, const QByteArray& signature,
                                  const QByteArray& publicKey);

}
