// What a release's signature covers: a short text naming the release's version, its build number,
// the length of its file, the file's SHA-256 and the name it is saved under, signed with the
// release key (Ed25519). The feed carries it beside each release; only a manifest whose signature
// holds under the key this build carries is read at all, so a feed can neither relabel a release
// (an older one offered as newer), nor swap its file, nor have it saved under a name and type of
// its choosing (the download's address is not signed). The text, byte for byte, each line ending
// in one line feed:
//
//   org.tessary.Tessary release manifest 2
//   version: 1.2
//   build: 58
//   length: 123456
//   sha256: <64 lower-case hex digits>
//   name: tessary_1.2_amd64.deb
//
// Manifests of kind 1 named no file and are no longer read.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace UpdateManifest {

inline constexpr char firstLine[] = "org.tessary.Tessary release manifest 2";
// Longer texts are no manifest of ours.
inline constexpr qsizetype maxBytes = 1024;
inline constexpr qsizetype maxVersionLength = 64;

struct Manifest
{
    QString version;      // what people read: no control characters, no spaces at either end
    QString build;        // a dotted number
    qint64 length = 0;    // 1 ... UpdateFeed::maxDownloadBytes
    QByteArray sha256;    // 32 bytes
    QString fileName;     // one plain file name: no folder, not hidden, no control characters
};

// The signed text of `manifest`.
QByteArray text(const Manifest& manifest);

struct Opened
{
    std::optional<Manifest> manifest;
    QString error;        // why not, when there is no manifest
};

// The manifest in `bytes` when `signature` (64 bytes) signs exactly those bytes under `publicKey`
// (32 bytes) and they hold a well-formed manifest; the text is read only once its signature holds.
Opened open(const QByteArray& bytes, const QByteArray& signature, const QByteArray& publicKey);

// Whether `version` may be shown as a release's version.
bool isShowableVersion(const QString& version);

}
