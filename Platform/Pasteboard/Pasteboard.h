#pragma once
// The desktop clipboard as the clipboard watcher needs it: a change counter, the types on offer,
// the bytes under one type, and writes of one type at a time. Types are uniform type identifiers
// (PasteboardType); each implementation maps them onto its own vocabulary. SystemPasteboard
// stands on QClipboard; MemoryPasteboard serves the tests.
//
// Bound to the thread that owns the application object, like QClipboard itself.

#include "Platform/Types/UniformType.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace PasteboardType {
inline const QString png = UniformType::png;
inline const QString jpeg = UniformType::jpeg;
inline const QString tiff = UniformType::tiff;
// Files copied in a file manager (as opposed to a picture's own bytes).
inline const QString fileURL = QStringLiteral("public.file-url");
}

class Pasteboard {
public:
    // Whether the application may read what other applications copied.
    enum class Access { granted, asks, denied };

    virtual ~Pasteboard() = default;

    // Moves whenever the contents change, this application's own writes included.
    virtual qint64 changeCount() const = 0;
    // None when nothing at all is on offer.
    virtual std::optional<QStringList> types() const = 0;
    virtual std::optional<QByteArray> data(const QString& type) const = 0;
    virtual void clearContents() = 0;
    // Offers the bytes under this one type. False when the write did not take.
    virtual bool setData(const QByteArray& data, const QString& type) = 0;
    // Whether the contents are still the ones this object wrote last. A desktop may announce a
    // change later than the write that caused it; this tells such a notice from a new copy.
    virtual bool holdsOwnWrite() const = 0;
    virtual Access access() const = 0;

    // Paste: the local paths of a copied file list, in order (web addresses and other non-file
    // entries left out), and whether a picture's own bytes are offered under some image type.
    virtual QStringList filePaths() const = 0;
    virtual bool offersImage() const = 0;
};
