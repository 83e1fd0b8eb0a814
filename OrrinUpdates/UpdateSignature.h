// The checks between a release and the disk: the release's manifest is signed with Ed25519 under
// the public key this build carries (libsodium's crypto_sign_verify_detached), and a download is
// used only when it is exactly the file that manifest describes: its length and its SHA-256.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace UpdateSignature {

// The 32-byte public key from its base64 text; none for anything else.
std::optional<QByteArray> decodeKey(const QString& base64);

// Whether `signature` (64 bytes) signs exactly `bytes` under `publicKey` (32 bytes).
bool verifyBytes(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKey);

// None when the file at `path` has exactly `length` bytes and their SHA-256 is `sha256` (both
// from a verified manifest); otherwise why not, in words for the user.
std::optional<QString> verifyFile(const QString& path, qint64 length, const QByteArray& sha256);

}
