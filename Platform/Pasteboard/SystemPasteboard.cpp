/*
 * Translates between uniform types and MIME formats on top of QClipboard. Reads look at the
 * clipboard's current data each time; the only state kept is the counter, moved by dataChanged,
 * and m_written, the object setData() handed over last. types(), data() and setData() share the
 * mapping in mimeType(), while filePaths() and offersImage() look at the offered data directly and
 * accept more formats.
 */
#include "Platform/Pasteboard/SystemPasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace {

const QString uriList = QStringLiteral("text/uri-list");

// File managers that mark a copy (or cut) of files with a type of their own.
const QStringList copiedFilesTypes {
    QStringLiteral("x-special/gnome-copied-files"),
    QStringLiteral("application/x-kde-cutselection"),
    QStringLiteral("application/x-kde4-urilist"),
};

// A file manager's marker is enough by itself. A plain URI list needs at least one local entry, so
// one web address next to one file passes.
bool holdsFiles(const QMimeData& mime)
{
    for (const QString& format : copiedFilesTypes) {
        if (mime.hasFormat(format))
            return true;
    }
    if (!mime.hasFormat(uriList))
        return false;
    // A browser may offer a web address here; only local files are copied files.
    const QList<QUrl> urls = mime.urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

}

SystemPasteboard::SystemPasteboard(QClipboard* clipboard, QObject* parent)
    : QObject(parent)
    , m_clipboard(clipboard ? clipboard : QGuiApplication::clipboard())
{
    connect(m_clipboard, &QClipboard::dataChanged, this, [this] { ++m_changeCount; });
}

QString SystemPasteboard::mimeType(const QString& type)
{
    if (type == PasteboardType::fileURL)
        return uriList;
    if (type == PasteboardType::png || type == PasteboardType::jpeg || type == PasteboardType::tiff)
        return UniformType::mimeType(type);
    // With no format for a type, data() answers none and setData() refuses.
    return {};
}

std::optional<QStringList> SystemPasteboard::types() const
{
    const QMimeData* mime = m_clipboard->mimeData();
    if (!mime || mime->formats().isEmpty())
        return std::nullopt;
    // From here on the list may end up empty, which differs from none: plain text on the clipboard
    // gives an empty list.
    QStringList types;
    for (const QString& type : {PasteboardType::png, PasteboardType::jpeg, PasteboardType::tiff}) {
        if (mime->hasFormat(mimeType(type)))
            types << type;
    }
    if (holdsFiles(*mime))
        types << PasteboardType::fileURL;
    return types;
}

std::optional<QByteArray> SystemPasteboard::data(const QString& type) const
{
    const QMimeData* mime = m_clipboard->mimeData();
    const QString format = mimeType(type);
    if (!mime || format.isEmpty() || !mime->hasFormat(format))
        return std::nullopt;
    return mime->data(format);
}

void SystemPasteboard::clearContents()
{
    m_clipboard->clear();
}

bool SystemPasteboard::setData(const QByteArray& data, const QString& type)
{
    const QString format = mimeType(type);
    if (format.isEmpty())
        return false;
    // A fresh object replaces the whole offer, so a second write under another type leaves only
    // that type.
    auto* mime = new QMimeData;
    mime->setData(format, data);
    m_clipboard->setMimeData(mime); // takes ownership
    m_written = mime;
    // When the desktop refuses us the clipboard, it goes on showing someone else's contents.
    return m_clipboard->mimeData() == mime;
}

bool SystemPasteboard::holdsOwnWrite() const
{
    // Compares object identity, not bytes, so the same picture copied elsewhere is not taken for
    // ours. The first test keeps a cleared pointer from matching a null mimeData().
    return m_written && m_clipboard->mimeData() == m_written.data();
}

Pasteboard::Access SystemPasteboard::access() const
{
    return isFocusOnlySession(QGuiApplication::platformName(), qgetenv("WAYLAND_DISPLAY")) ? Access::denied
                                                                                           : Access::granted;
}

bool SystemPasteboard::isFocusOnlySession(const QString& platformName, const QByteArray& waylandDisplay)
{
    if (platformName.startsWith(QLatin1String("wayland")))
        return true;
    // Tested before the display variable because an X11 program inside a Wayland session has both:
    // "xcb" with WAYLAND_DISPLAY set to "wayland-0" gives false.
    if (platformName == QLatin1String("xcb") || platformName == QLatin1String("offscreen")
        || platformName == QLatin1String("minimal"))
        return false;
    return !waylandDisplay.isEmpty();
}

QStringList SystemPasteboard::filePaths() const
{
    QStringList paths;
    const QMimeData* mime = m_clipboard->mimeData();
    if (!mime)
        return paths;
    QList<QUrl> urls = mime->urls();
    // GNOME's own mark: "copy" or "cut" on the first line, one URL a line after it.
    if (urls.isEmpty() && mime->hasFormat(copiedFilesTypes.first())) {
        const QList<QByteArray> lines = mime->data(copiedFilesTypes.first()).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            urls.append(QUrl(QString::fromUtf8(lines[i].trimmed())));
    }
    for (const QUrl& url : std::as_const(urls)) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    return paths;
}

bool SystemPasteboard::offersImage() const
{
    const QMimeData* mime = m_clipboard->mimeData();
    if (!mime)
        return false;
    const QStringList formats = mime->formats();
    // The prefix test also catches formats that types() does not list, such as image/webp.
    return mime->hasImage()
        || std::any_of(formats.begin(), formats.end(), [](const QString& f) { return f.startsWith(QLatin1String("image/")); });
}
